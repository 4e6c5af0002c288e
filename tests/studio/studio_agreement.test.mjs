// The studio's record run under node, through the page's own host of the module: its CAM
// bytes are native lensmith's and its page data native lensmap's for the example and for
// generated demos under several switches, and a number the studio writes into a row's span
// is read back by the next run as the value written, the row's other bytes kept.
//   LENSMAP_WASM_MODULE, LENSMITH_PROGRAM, LENSMAP_PROGRAM, LENSMITH_DEMOGEN (skipped without)
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as host from '../../src/map/page/script/shared/wasi_host.js';
import * as R from '../../src/map/page/script/studio/studio_record.js';
import * as A from '../../src/map/page/script/studio/studio_areas.js';
import * as T from '../../src/map/page/script/studio/studio_text.js';

const Here = path.dirname(fileURLToPath(import.meta.url));
const { LENSMAP_WASM_MODULE: moduleFile, LENSMITH_PROGRAM: lensmith, LENSMAP_PROGRAM: lensmap, LENSMITH_DEMOGEN: demogen } = process.env;
if (!moduleFile || !fs.existsSync(moduleFile) || !lensmith || !lensmap || !demogen) {
    console.log('LENSMAP_WASM_MODULE, LENSMITH_PROGRAM, LENSMAP_PROGRAM and LENSMITH_DEMOGEN are needed: skipped');
    process.exit(77);
}
const module = new WebAssembly.Module(fs.readFileSync(moduleFile));
const examples = path.join(Here, '..', '..', 'examples');

// The studio's run: the record run on the bytes, as the worker makes it.
function studioRun(ls, area, switches = []) {
    const ran = host.run(module, ['demo.ls', 'level.zdf', 'demo.cam.lensrun', ...switches], { 'demo.ls': ls, 'level.zdf': area }, 'lensmap');
    return { ...ran, cam: ran.files['demo.cam'], record: R.readRecord(ran.files['demo.cam.lensrun']) };
}

function natively(folder, ls, area, switches) {
    fs.writeFileSync(path.join(folder, 'demo.ls'), ls);
    fs.writeFileSync(path.join(folder, 'level.zdf'), area);
    fs.rmSync(path.join(folder, 'native.cam'), { force: true });
    let status = 0;
    try {
        execFileSync(lensmith, ['demo.ls', 'native.cam', 'level.zdf', ...switches], { cwd: folder, stdio: 'ignore' });
    } catch (error) {
        status = error.status;
    }
    const cam = fs.readFileSync(path.join(folder, 'native.cam'));
    if (status !== 0)
        return { status, cam, data: null };
    execFileSync(lensmap, ['demo.ls', 'level.zdf', 'page.html', ...switches], { cwd: folder, stdio: 'ignore' });
    const html = fs.readFileSync(path.join(folder, 'page.html'), 'utf8');
    const from = html.indexOf('id="lensmap-data">') + 'id="lensmap-data">'.length;
    return { status, cam, data: JSON.parse(html.slice(from, html.indexOf('</script>', from))) };
}


test('the record run gives native lensmith\'s CAM file and native lensmap\'s page data', (t) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-agree-'));
    t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
    const inputs = [[fs.readFileSync(path.join(examples, 'demo.ls')), fs.readFileSync(path.join(examples, 'level.zdf'))]];
    for (const seed of [3, 4]) {
        const ls = path.join(folder, 'gen.ls');
        const zdf = path.join(folder, 'gen.zdf');
        execFileSync(demogen, ['--seed', String(seed), '--blocks', '1500', '--areas', '30', '--others', '6', '--boundaries', '--force', '--ls', ls, '--zdf', zdf]);
        inputs.push([fs.readFileSync(ls), fs.readFileSync(zdf)]);
    }
    for (const [ls, area] of inputs)
        for (const switches of [[], ['/T', '/P'], ['/C', '/E2', '/V']]) {
            const ran = studioRun(ls, area, switches);
            const native = natively(folder, ls, area, switches);
            assert.equal(ran.status, native.status);
            assert.deepEqual(Buffer.from(ran.cam), native.cam, switches.join(' '));
            native.data.pageName = 'demo.cam.lensrun';
            // The areas and cameras come from their table, with the values the page's JSON
            // gives; of the page's fields only an area's description is not there.
            const written = JSON.parse(new TextDecoder().decode(rawRecordPart(ran.files['demo.cam.lensrun'], 1)));
            assert.deepEqual([written.areas, written.cameras], [[], []]);
            Object.assign(written, { areas: ran.record.data.areas, cameras: ran.record.data.cameras });
            native.data.areas.forEach((area) => delete area.shape);
            assert.deepEqual(written, native.data, switches.join(' '));
        }
});

function rawRecordPart(bytes, k) {
    const view = new DataView(bytes.buffer, bytes.byteOffset);
    const at = view.getUint32(32 + 8 * k, true);
    return bytes.subarray(at, at + view.getUint32(36 + 8 * k, true));
}

// Every number of every row of a generated area file, and of rows of every form the reader
// takes (missing numbers, repeated words, no view point, parentheses inside), moved by a
// dragged value: the next run reads that value, and only that row changed.
test('a number written into its span is read back as written, the rest of the file kept', () => {
    const ls = fs.readFileSync(path.join(examples, 'demo.ls'));
    const forms = [
        'P (1,2,3) V (4,5,6)', 'C (0,0,0) (10,(20),30)', 'O (5) 7', 'P (9)', 'C (1,2) (3)', 'P (1,1,1) V (2)', 'O (2,2,2) 40.000000E$0',
        'P (8,8,8) x (1,2,3)', '   C ((1),2,3) (4,5,6)', 'P (1,2,3)', 'c (0,0,0) (1,1,1)',
    ];
    const area = T.textToBytes(forms.join('\r\n') + '\r\n');
    const first = studioRun(ls, area).record;
    const lines = T.splitLines(T.bytesToText(area));
    for (let r = 0; r < first.rows.count; ++r) {
        const values = R.rowValues(first.rows, r);
        if (!values)
            continue;
        const slots = R.rowKind(first.rows, r) === R.RowKind.Sphere ? 4 : 6;
        for (let slot = 0; slot < slots; ++slot) {
            const wanted = [];
            wanted[slot] = (values[slot] === A.Unset ? 0 : values[slot]) + 0.125;
            const edited = A.writeValues(lines, first.rows, r, wanted);
            const again = studioRun(ls, T.textToBytes(T.joinLines(edited.lines))).record;
            const what = 'row ' + (r + 1) + ' "' + forms[r] + '" slot ' + slot + ': ' + edited.text;
            assert.equal(again.run.areaErrorRow, 0, what);
            const read = R.rowValues(again.rows, r);
            assert.equal(read[slot], wanted[slot], what);
            // A view point added to a P row without one takes the stay point's other numbers.
            const added = R.rowKind(first.rows, r) === R.RowKind.Stay && slot >= 3 && values[3] === A.Unset;
            values.forEach((v, k) => {
                if (k !== slot)
                    assert.equal(read[k], added && k >= 3 ? values[k - 3] : v, what + ' (slot ' + k + ')');
            });
            edited.lines.forEach((line, k) => {
                if (k !== r)
                    assert.equal(line.text + line.end, lines[k].text + lines[k].end);
            });
        }
    }
});

test('the record run tells its host each block it plays, up to the blocks the page counts', () => {
    const ls = fs.readFileSync(path.join(examples, 'demo.ls'));
    const area = fs.readFileSync(path.join(examples, 'level.zdf'));
    const told = [];
    const ran = host.run(module, ['demo.ls', 'level.zdf', 'demo.cam.lensrun'], { 'demo.ls': ls, 'level.zdf': area }, 'lensmap',
        { blocks_played: (count) => told.push(count) });
    assert.equal(ran.status, 0);
    const blocks = Number(/(\d+) blocks/.exec(R.readRecord(ran.files['demo.cam.lensrun']).data.summary)[1]);
    assert.deepEqual(told, Array.from({ length: blocks }, (_, k) => k + 1));
});

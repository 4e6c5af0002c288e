// The cases in which the studio once showed other shots, checks, paths or rows than lensmith
// and lensmap compute, run as the studio runs them (lensmap.wasm's record run in the page's
// host) and held to native lensmap's page data and lensmith's CAM file.
//   LENSMAP_WASM_MODULE, LENSMITH_PROGRAM, LENSMAP_PROGRAM (skipped without them)
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as host from '../../src/map/page/script/shared/wasi_host.js';
import * as R from '../../src/map/page/script/studio/studio_record.js';
import * as A from '../../src/map/page/script/studio/studio_areas.js';
import * as T from '../../src/map/page/script/studio/studio_text.js';

const { LENSMAP_WASM_MODULE: moduleFile, LENSMITH_PROGRAM: lensmith, LENSMAP_PROGRAM: lensmap } = process.env;
if (!moduleFile || !fs.existsSync(moduleFile) || !lensmith || !lensmap) {
    console.log('LENSMAP_WASM_MODULE, LENSMITH_PROGRAM and LENSMAP_PROGRAM are needed: skipped');
    process.exit(77);
}
const module = new WebAssembly.Module(fs.readFileSync(moduleFile));
const encode = (text) => T.textToBytes(text);

function studioRun(ls, area, switches = []) {
    const ran = host.run(module, ['demo.ls', 'level.zdf', 'demo.cam.lensrun', ...switches], { 'demo.ls': encode(ls), 'level.zdf': encode(area) }, 'lensmap');
    const consoleText = T.bytesToText(ran.console);
    return { status: ran.status, consoleText, cam: ran.files['demo.cam'], record: R.readRecord(ran.files['demo.cam.lensrun']) };
}

// Native lensmap's page data and lensmith's CAM file and console for the same files.
function native(ls, area, switches = []) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-case-'));
    try {
        fs.writeFileSync(path.join(folder, 'demo.ls'), encode(ls));
        fs.writeFileSync(path.join(folder, 'level.zdf'), encode(area));
        let status = 0;
        let out = '';
        try {
            out = execFileSync(lensmith, ['demo.ls', 'demo.cam', 'level.zdf', ...switches], { cwd: folder }).toString('latin1');
        } catch (error) {
            status = error.status;
            out = error.stdout.toString('latin1');
        }
        const cam = fs.readFileSync(path.join(folder, 'demo.cam'));
        let data = null;
        if (status === 0) {
            execFileSync(lensmap, ['demo.ls', 'level.zdf', 'p.html', ...switches], { cwd: folder, stdio: 'ignore' });
            const html = fs.readFileSync(path.join(folder, 'p.html'), 'utf8');
            const from = html.indexOf('id="lensmap-data">') + 'id="lensmap-data">'.length;
            data = JSON.parse(html.slice(from, html.indexOf('</script>', from)));
        }
        return { status, out, cam, data };
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

function block(time, entities) {
    return 'block {\r\n time ' + time + ';\r\n' + entities.map(([entity, x, y, z]) =>
        ' updateentity {\r\n  entity ' + entity + ';\r\n  origin_x ' + x + ';\r\n  origin_y ' + y + ';\r\n  origin_z ' + z + ';\r\n }\r\n').join('') + '}\r\n';
}

const Rooms = 'P (0,0,64) V (10,10,0)\r\nC (-100,-100,-100) (100,100,100)\r\nP (500,0,64)\r\nC (200,-100,-100) (400,100,100)\r\n';

// The film the studio shows is the record's page data; it must be lensmap's own.
function assertSameFilm(ls, area, switches) {
    const ran = studioRun(ls, area, switches);
    const made = native(ls, area, switches);
    assert.equal(ran.status, made.status);
    assert.deepEqual(Buffer.from(ran.cam), made.cam);
    const data = ran.record.data;
    // The record's areas have all the page's fields but the description.
    made.data.areas.forEach((area) => delete area.shape);
    for (const key of ['focus', 'cameras', 'areas', 'areaChecks', 'shotChecks', 'flights', 'summary'])
        assert.deepEqual(data[key], made.data[key], key);
    assert.equal(data.shots.length, made.data.shots.start.length);
    return { ran, data };
}

test('/E$7 and /E-1: the path, shots and checks are those of the entity lensmith follows', () => {
    const ls = [0, 1, 2, 3].map((t) => block(t + '.0', [[1, 0, 0, 0], [7, 300 + t, 0, 0], [65535, 10 * t, 5, 0]])).join('');
    for (const [switches, entity] of [[['/E$7'], 7], [['/E-1'], 65535]]) {
        const { ran, data } = assertSameFilm(ls, Rooms, switches);
        assert.equal(ran.record.run.focusEntity, entity);
        assert.equal(data.focus, String(entity));
        assert.equal(data.path.x[data.path.x.length - 1], entity === 7 ? 303 : 30);
    }
});

test('block times that go back: lensmap\'s three shots and its check of a cut written while the time goes back', () => {
    const xs = [0, 300, 0, 300, 0, 300];
    const ls = [0, 5, 3, 6, 5, 9].map((t, k) => block(t + '.0', [[1, xs[k], 0, 0]])).join('');
    const { data } = assertSameFilm(ls, Rooms, []);
    assert.ok(data.shotChecks.some((check) => /time goes back/.test(check.text)), JSON.stringify(data.shotChecks));
});

test('numbers in forms the reader takes: 40.000000E$0 and entity $2A give no false finding', () => {
    const ls = [0, 1, 2].map((t) => block(t + '.0', [[1, '40.000000E$0', '0.5E$1', '0'], ['$2A', '1e1', '0', '0']])).join('') +
        block('3.0', [[1, '300', '0', '0']]);
    const { data } = assertSameFilm(ls, Rooms, ['/T']);
    assert.ok(!data.areaChecks.some((text) => /never enters/.test(text)), JSON.stringify(data.areaChecks));
});

test('a runtime error is lensmith\'s: its line, its status and its partial CAM file, and no film', () => {
    const ls = block('1.0', [[1, 5, 5, 5]]);
    const area = 'P (0,0,0)\r\nO (1e38,0,0) 5\r\n';
    const ran = studioRun(ls, area);
    const made = native(ls, area);
    assert.equal(ran.status, 205);
    assert.equal(ran.status, made.status);
    assert.equal(ran.consoleText, made.out);
    assert.match(ran.consoleText, /Runtime error 205 /);
    assert.deepEqual(Buffer.from(ran.cam), made.cam);
    assert.equal(ran.record.data, null);
    assert.equal(ran.record.run.endedIn, 'LS file');
});

test('the error\'s row is the row the reader stood on: past a message cut at 255 characters, past row 65536', () => {
    const ls = block('1.0', [[1, 5, 5, 5]]);
    const cut = '# row\r\n'.repeat(16) + 'X' + 'x'.repeat(224) + ' (1) (2)\r\n';
    const far = '# row\r\n'.repeat(65536) + 'Q\r\n';
    for (const [area, row] of [[cut, 17], [far, 65537]]) {
        const ran = studioRun(ls, area);
        assert.equal(ran.status, native(ls, area).status);
        assert.equal(ran.record.run.areaErrorRow, row);
        assert.ok(R.rowFailed(ran.record.rows, row - 1));
    }
});

test('numbers are written exactly as typed, and a dragged value in its shortest text, read back exactly', () => {
    const ls = block('1.0', [[1, 5, 5, 5]]);
    const area = 'P (0,0,64)\r\nC (0,0,0) (10,10,10)\r\n';
    const first = studioRun(ls, area).record;
    const lines = T.splitLines(area);
    for (const typed of ['12.345', '-7.125', '0.001', '1e-3', '40.000000E$0']) {
        const texts = [];
        texts[3] = typed;
        const edited = A.writeNumbers(lines, first.rows, 1, texts);
        assert.equal(edited[1].text, 'C (0,0,0) (' + typed + ',10,10)');
        const read = studioRun(ls, T.joinLines(edited)).record;
        const made = native(ls, T.joinLines(edited));
        // lensmap's page holds the corners sorted.
        const drawn = made.data.areas[0];
        assert.ok([drawn.a[0], drawn.b[0]].includes(R.rowValues(read.rows, 1)[3]), typed);
        assert.notEqual(R.rowValues(read.rows, 1)[3], 10, typed);
    }
    for (const value of [12.345, -7.125, 0.001, 1 / 3]) {
        const edited = A.writeValues(lines, first.rows, 1, [value]);
        const read = studioRun(ls, T.joinLines(edited.lines)).record;
        assert.equal(R.rowValues(read.rows, 1)[0], value, edited.text);
    }
});

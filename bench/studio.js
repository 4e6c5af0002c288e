// The studio's re-cut in headless chromium: a generated LS file of 100 MiB held in the
// studio's memory, a box corner dragged by a few pixels again and again with the snapping
// off, so that every move is an edit; the last move comes once the previews are done, and the
// end of the drag just after it. It gives the time from the end of each drag to the new
// script drawn on the page, and from the drag's last move (the edit whose script that is),
// the whole time of that cut; next to the time of lensmap.wasm's record run alone in
// the worker, of lensmith.wasm's own run (the yardstick: the studio may add at most 100 ms
// to it) and of native lensmith on the same files. It also gives the time from picking
// the files to the first script, whether the opening showed its progress and the LS file
// stayed in memory, and, for a cut long enough to show its progress, when the progress came
// and how long Stop took to end the cut. SIZES_MIB is one size or several with commas
// (100,2048 for 100 MiB and 2 GiB). With AREAS, the area file has that many areas (the LS
// file then as small as SIZES_MIB asks): the time to open to the first script, and of each
// drag, with the area file's size, not the demo's, deciding; AREAS too may be several. SIZES_MIB
// "all" measures the four cases of the README in turn: 100 MiB and 2 GiB with 50 areas, then
// 100,000 and 1,000,000 areas on an LS file of 1 MiB. A step that takes more than two
// minutes is reported as not done.
//   node bench/studio.js BUILD [SIZES_MIB|all] [DRAGS] [AREAS]
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { openBrowser, evaluate, waitFor: waitForever } = require('../tests/studio/browser.js');

// Waits as the tests do, but gives up after Patience milliseconds.
function waitFor(browser, expression) {
    let timer = null;
    const late = new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error('not done within ' + Patience / 1000 + ' s: ' + expression)), Patience);
    });
    return Promise.race([waitForever(browser, expression), late]).finally(() => clearTimeout(timer));
}

const build = path.resolve(process.argv[2] || 'build');
const AllCases = [[100, 50], [2048, 50], [1, 100000], [1, 1000000]];
const cases = process.argv[3] === 'all' ? AllCases
    : String(process.argv[3] || 100).split(',').flatMap((size) =>
        String(process.argv[5] || 50).split(',').map((areas) => [Number(size), Number(areas)]));
const drags = Number(process.argv[4] || 9);
const Patience = 120000;

function median(values) {
    const sorted = values.slice().sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function spread(values) {
    const ms = (v) => v.toFixed(0) + ' ms';
    return ms(median(values)) + ' (from ' + ms(Math.min(...values)) + ' to ' + ms(Math.max(...values)) + ')';
}

async function main() {
    for (const [sizeMiB, areas] of cases)
        await measure(sizeMiB, areas);
}

// The progress line's kind ('opening', 'cutting' or ''), also on a studio built before it had one.
const ProgressKind = "(document.getElementById('progress') || { dataset: {} }).dataset.kind";

async function measure(sizeMiB, areas) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-bench-'));
    const ls = path.join(folder, 'bench.ls');
    const zdf = path.join(folder, 'bench.zdf');
    execFileSync(path.join(build, 'lensmith-demogen'), ['--seed', '1', '--size', sizeMiB + 'M', '--areas', String(areas), '--ls', ls, '--zdf', zdf]);
    const native = [];
    for (let k = 0; k < 5; ++k) {
        const begin = process.hrtime.bigint();
        execFileSync(path.join(build, 'lensmith'), [ls, path.join(folder, 'native.cam'), zdf], { stdio: 'ignore' });
        native.push(Number(process.hrtime.bigint() - begin) / 1e6);
    }

    const ownRun = await lensmithWasmRun(ls, zdf);

    const browser = await openBrowser();
    try {
        const loaded = browser.event('Page.loadEventFired');
        await browser.page('Page.navigate', { url: 'file://' + path.join(build, 'lensmith-studio.html') });
        await loaded;
        await waitFor(browser, "document.body.dataset.studio === 'ready'");
        const { root } = await browser.page('DOM.getDocument');
        const { nodeId } = await browser.page('DOM.querySelector', { nodeId: root.nodeId, selector: '#open-files' });
        const opening = performance.now();
        await browser.page('DOM.setFileInputFiles', { nodeId, files: [ls, zdf] });
        await waitFor(browser, ProgressKind + " === 'opening' || Number(document.getElementById('run-note').dataset.runs || 0) >= 1");
        const openingShown = await evaluate(browser, ProgressKind + " === 'opening'");
        await waitFor(browser, "Number(document.getElementById('run-note').dataset.runs || 0) >= 1 && document.body.dataset.cutting === 'no'");
        const opened = performance.now() - opening;
        const held = await evaluate(browser, 'document.body.dataset.held');
        await evaluate(browser, "document.querySelector('#area-list .area-row').click()");
        await evaluate(browser, "document.getElementById('snap').checked = false");
        const afterDrag = [];
        const module = [];
        const lastMove = [];
        for (let k = 0; k < drags; ++k) {
            const handles = JSON.parse(await evaluate(browser, 'document.getElementById("top-canvas").dataset.handles'));
            const corner = handles.find((h) => h.kind === 'corner');
            const step = k % 2 ? -10 : 10;
            const mouse = (type, x, buttons) => browser.page('Input.dispatchMouseEvent', { type, x, y: corner.y, button: 'left', buttons, clickCount: 1 });
            await evaluate(browser, "delete document.getElementById('run-note').dataset.dragMs");
            await mouse('mousePressed', corner.x, 1);
            for (let move = 1; move <= 4; ++move)
                await mouse('mouseMoved', corner.x + (step * move) / 5, 1);
            // The previews done, the last move starts its cut at once and the drag ends.
            await waitFor(browser, "document.body.dataset.cutting === 'no'");
            await mouse('mouseMoved', corner.x + step, 1);
            await mouse('mouseReleased', corner.x + step, 0);
            await waitFor(browser, "document.getElementById('run-note').dataset.dragMs !== undefined && document.body.dataset.cutting === 'no'");
            afterDrag.push(Number(await evaluate(browser, "document.getElementById('run-note').dataset.dragMs")));
            module.push(Number(await evaluate(browser, "document.getElementById('run-note').dataset.moduleMs")));
            lastMove.push(Number(await evaluate(browser, "document.getElementById('run-note').dataset.ms")));
        }
        const memory = await rendererMemory(browser, held === true || held === 'true' ? fs.statSync(ls).size : 0);
        const stop = await stopOfLongCut(browser);
        console.log('LS file: ' + sizeMiB + ' MiB, ' + areas + ' areas (' + (fs.statSync(zdf).size / 1048576).toFixed(1) + ' MiB), ' + drags + ' drags');
        console.log('picking the files to the first script on show:                ' + opened.toFixed(0) + ' ms (progress shown while opening: ' +
            (openingShown ? 'yes' : 'no') + '; the LS file held in memory: ' + held + ')');
        console.log('a long cut: its progress shown after, and Stop to no cut:     ' + stop);
        console.log('end of drag to the new script on show (median, least to most): ' + spread(afterDrag));
        console.log('the last move of a drag to its script on show:                ' + spread(lastMove));
        console.log("lensmap.wasm's record run in the worker, one run:             " + spread(module));
        console.log("lensmith.wasm's own run, the page's host under node (5 runs): " + ownRun);
        console.log('native lensmith, one run (5 runs):                            ' + spread(native));
        console.log("the renderer's memory after the drags:                        " + memory);
    } finally {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// lensmith.wasm's own run on the files in memory, through the page's host of the module, as
// the yardstick of what the studio adds to a cut; 'not built' without the module.
async function lensmithWasmRun(ls, zdf) {
    const modulePath = path.join(build, 'wasm', 'lensmith.wasm');
    if (!fs.existsSync(modulePath))
        return 'not built';
    const host = await import('../src/map/page/script/shared/wasi_host.js');
    const module = new WebAssembly.Module(fs.readFileSync(modulePath));
    // The LS file is read from the disk as the run asks for it: node holds no file of 2 GiB whole.
    const fd = fs.openSync(ls, 'r');
    const demo = {
        size: fs.fstatSync(fd).size,
        read(offset, length) {
            const bytes = new Uint8Array(length);
            fs.readSync(fd, bytes, 0, length, offset);
            return bytes;
        },
    };
    const files = { 'bench.ls': demo, 'bench.zdf': new Uint8Array(fs.readFileSync(zdf)) };
    const times = [];
    for (let k = 0; k < 5; ++k) {
        const begin = process.hrtime.bigint();
        host.run(module, ['bench.ls', 'bench.cam', 'bench.zdf'], files);
        times.push(Number(process.hrtime.bigint() - begin) / 1e6);
    }
    fs.closeSync(fd);
    return spread(times);
}

// The resident and peak memory of the page's renderer, the largest one (its workers run in
// it), and how far the resident memory goes beyond the LS file it holds (heldBytes, 0 when
// the studio reads it from the disk at each cut).
async function rendererMemory(browser, heldBytes) {
    const { processInfo } = await browser.send('SystemInfo.getProcessInfo');
    let resident = 0;
    let peak = 0;
    for (const process of processInfo.filter((p) => p.type === 'renderer')) {
        const status = fs.readFileSync('/proc/' + process.id + '/status', 'utf8');
        const kb = (field) => Number(new RegExp(field + ':\\s+(\\d+)').exec(status)[1]);
        if (kb('VmHWM') > peak) {
            peak = kb('VmHWM');
            resident = kb('VmRSS');
        }
    }
    const mb = (kb) => (kb / 1024).toFixed(0) + ' MiB';
    return 'resident ' + mb(resident) + ', peak ' + mb(peak) + (heldBytes ? '; resident beyond the LS file held ' + mb(resident - heldBytes / 1024) : '; the LS file not held');
}

// An edit whose cut runs long enough to show its progress: when the progress comes, and how
// long Stop (Escape) takes to end the cut; 'no cut this long' when every cut is quicker.
async function stopOfLongCut(browser) {
    await waitFor(browser, "document.body.dataset.cutting === 'no'");
    await evaluate(browser, "document.getElementById('top-canvas').focus()");
    const press = async (key, code, modifiers) => {
        for (const type of ['rawKeyDown', 'keyUp'])
            await browser.page('Input.dispatchKeyEvent', { type, key, code: key, modifiers, windowsVirtualKeyCode: code });
    };
    const edited = Date.now();
    await press('ArrowRight', 39, 8);
    await waitFor(browser, ProgressKind + " === 'cutting' || document.body.dataset.cutting === 'no'");
    if (!(await evaluate(browser, ProgressKind + " === 'cutting'")))
        return 'no cut this long';
    const shown = Date.now() - edited;
    const stopping = Date.now();
    await press('Escape', 27, 0);
    await waitFor(browser, "document.body.dataset.cutting === 'no' && !" + ProgressKind);
    const stopped = Date.now() - stopping;
    // The worker made again holds the file again before the next cut.
    await press('ArrowLeft', 37, 8);
    await waitFor(browser, "document.body.dataset.cutting === 'no'");
    return shown + ' ms, ' + stopped + ' ms';
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});

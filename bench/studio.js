// The studio's re-cut in headless chromium: a generated LS file of 100 MiB held in the
// studio's memory, a box corner dragged by a few pixels again and again, and the time from
// the end of each drag to the new script on show, next to the time of lensmith.wasm alone in
// the worker and of native lensmith on the same files.
//   node bench/studio.js BUILD [SIZE_MIB] [DRAGS]
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { openBrowser, evaluate, waitFor } = require('../tests/studio/browser.js');

const build = path.resolve(process.argv[2] || 'build');
const sizeMiB = Number(process.argv[3] || 100);
const drags = Number(process.argv[4] || 9);

function median(values) {
    const sorted = values.slice().sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-bench-'));
    const ls = path.join(folder, 'bench.ls');
    const zdf = path.join(folder, 'bench.zdf');
    execFileSync(path.join(build, 'lensmith-demogen'), ['--seed', '1', '--size', sizeMiB + 'M', '--areas', '50', '--ls', ls, '--zdf', zdf]);
    const native = [];
    for (let k = 0; k < 5; ++k) {
        const begin = process.hrtime.bigint();
        execFileSync(path.join(build, 'lensmith'), [ls, path.join(folder, 'native.cam'), zdf], { stdio: 'ignore' });
        native.push(Number(process.hrtime.bigint() - begin) / 1e6);
    }

    const browser = await openBrowser();
    try {
        const loaded = browser.event('Page.loadEventFired');
        await browser.page('Page.navigate', { url: 'file://' + path.join(build, 'lensmith-studio.html') });
        await loaded;
        await waitFor(browser, "document.body.dataset.studio === 'ready'");
        const { root } = await browser.page('DOM.getDocument');
        const { nodeId } = await browser.page('DOM.querySelector', { nodeId: root.nodeId, selector: '#open-files' });
        await browser.page('DOM.setFileInputFiles', { nodeId, files: [ls, zdf] });
        await waitFor(browser, "Number(document.getElementById('run-note').dataset.runs || 0) >= 1 && document.body.dataset.cutting === 'no'");
        await evaluate(browser, "document.querySelector('#area-list li').click()");
        const afterDrag = [];
        const module = [];
        for (let k = 0; k < drags; ++k) {
            const handles = JSON.parse(await evaluate(browser, 'document.getElementById("top-canvas").dataset.handles'));
            const corner = handles.find((h) => h.kind === 'corner');
            const step = k % 2 ? -10 : 10;
            const mouse = (type, x, buttons) => browser.page('Input.dispatchMouseEvent', { type, x, y: corner.y, button: 'left', buttons, clickCount: 1 });
            await evaluate(browser, "delete document.getElementById('run-note').dataset.dragMs");
            await mouse('mousePressed', corner.x, 1);
            for (let move = 1; move <= 5; ++move)
                await mouse('mouseMoved', corner.x + (step * move) / 5, 1);
            await mouse('mouseReleased', corner.x + step, 0);
            await waitFor(browser, "document.getElementById('run-note').dataset.dragMs !== undefined && document.body.dataset.cutting === 'no'");
            afterDrag.push(Number(await evaluate(browser, "document.getElementById('run-note').dataset.dragMs")));
            module.push(Number(await evaluate(browser, "document.getElementById('run-note').dataset.moduleMs")));
        }
        console.log('LS file: ' + sizeMiB + ' MiB, 50 areas, ' + drags + ' drags');
        console.log('end of drag to the new script on show (median, max): ' + median(afterDrag).toFixed(0) + ' ms, ' + Math.max(...afterDrag).toFixed(0) + ' ms');
        console.log('lensmith.wasm in the worker, one run (median):     ' + median(module).toFixed(0) + ' ms');
        console.log('native lensmith, one run (median of 5):            ' + median(native).toFixed(0) + ' ms');
    } finally {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});

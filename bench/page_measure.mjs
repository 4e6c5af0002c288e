// Measures a lensmap page in headless chromium through the DevTools protocol, from outside the
// page: its first frame, the frames while the view from above zooms and pans and while the
// film plays at 1x and 8x, the renderer's memory and the number of DOM elements.
//   node bench/page_measure.mjs CHROMIUM PAGE-FILE
// Prints one line of "name value" pairs; bench/page.sh runs it and bench/README.md explains it.
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';

const { openBrowser } = createRequire(import.meta.url)('../tests/studio/browser.js');
const [chromium, pageFile] = process.argv.slice(2);
process.env.LENSMITH_CHROMIUM = chromium;
const browser = await openBrowser({ size: [1280, 1000] });
const { page, send } = browser;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Every animation frame's time, recorded by a script the benchmark puts into the page before
// the page's own; the first frame is the first one drawn after the page has loaded.
const recorder = `(() => {
    const bench = { frames: [], firstFrame: null };
    window.lensmapBench = bench;
    const tick = (stamp) => { bench.frames.push(stamp); requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    addEventListener('load', () => requestAnimationFrame(() =>
        setTimeout(() => { bench.firstFrame = performance.now(); })));
})();`;

async function main() {
    const evaluate = async (expression) =>
        (await page('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true })).result.value;
    await page('Performance.enable');
    await page('Page.addScriptToEvaluateOnNewDocument', { source: recorder });
    const loaded = browser.event('Page.loadEventFired');
    await page('Page.navigate', { url: 'file://' + resolve(pageFile) + '#t=1800' });
    await loaded;
    while ((await evaluate('lensmapBench.firstFrame')) === null)
        await sleep(20);
    const figures = { 'first-frame-ms': Math.round(await evaluate('lensmapBench.firstFrame')) };
    let elements = await evaluate("document.getElementsByTagName('*').length");

    const taskSeconds = async () =>
        (await page('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;

    // Runs act, then reads the frames drawn meanwhile: their longest gap, and the main
    // thread's busy time per input event or per frame.
    async function phase(name, act, events) {
        await evaluate('lensmapBench.frames.length = 0');
        const busyBefore = await taskSeconds();
        const began = performance.now();
        await act();
        const seconds = (performance.now() - began) / 1000;
        const busy = (await taskSeconds()) - busyBefore;
        const frames = await evaluate('lensmapBench.frames');
        let longest = 0;
        for (let i = 1; i < frames.length; ++i)
            longest = Math.max(longest, frames[i] - frames[i - 1]);
        figures[name + '-longest-frame-ms'] = longest.toFixed(1);
        if (events)
            figures[name + '-busy-ms-per-event'] = ((busy * 1000) / events).toFixed(1);
        else
            figures[name + '-fps'] = (frames.length / seconds).toFixed(1);
        elements = Math.max(elements, await evaluate("document.getElementsByTagName('*').length"));
    }

    const box = await evaluate(`(() => { const r = document.getElementById('top-canvas').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    const [x, y] = box;
    const Events = 120;
    const mouse = (type, at, extra = {}) =>
        page('Input.dispatchMouseEvent', { type, x: at[0], y: at[1], ...extra });
    // One event a sixtieth of a second, as a wheel or a drag sends them: in three times, out
    // three times, and so on.
    await phase('zoom', async () => {
        for (let i = 0; i < Events; ++i) {
            await mouse('mouseWheel', [x, y], { deltaX: 0, deltaY: Math.floor(i / 3) % 2 ? 100 : -100 });
            await sleep(1000 / 60);
        }
    }, Events);
    await phase('pan', async () => {
        await mouse('mousePressed', [x, y], { button: 'left', buttons: 1, clickCount: 1 });
        for (let i = 0; i < Events; ++i) {
            const along = (i % 40) < 20 ? i % 20 : 20 - (i % 20);
            await mouse('mouseMoved', [x + along * 6, y + along * 3], { button: 'left', buttons: 1 });
            await sleep(1000 / 60);
        }
        await mouse('mouseReleased', [x, y], { button: 'left', buttons: 1, clickCount: 1 });
    }, Events);
    for (const speed of ['1', '8']) {
        // The speed is a choice of buttons, or on older pages a select.
        await evaluate(`(() => { const s = document.getElementById('speed');
            if (s.tagName === 'SELECT') { s.value = '${speed}'; s.dispatchEvent(new Event('change')); }
            else s.querySelector('[data-value="${speed}"]').click(); })()`);
        await evaluate("document.getElementById('play').click()");
        await phase('play-' + speed + 'x', () => sleep(4000));
        await evaluate("document.getElementById('play').click()");
    }

    figures['dom-elements-most'] = elements;
    figures['dom-nodes'] = (await page('Memory.getDOMCounters')).nodes;
    figures['js-heap-mb'] = ((await page('Runtime.getHeapUsage')).usedSize / 1e6).toFixed(0);
    // The page's renderer is the largest one; the others hold blank pages.
    const { processInfo } = await send('SystemInfo.getProcessInfo');
    let peak = 0;
    let resident = 0;
    for (const process of processInfo.filter((p) => p.type === 'renderer')) {
        const status = readFileSync('/proc/' + process.id + '/status', 'utf8');
        const kb = (field) => Number(new RegExp(field + ':\\s+(\\d+)').exec(status)[1]);
        if (kb('VmHWM') > peak) {
            peak = kb('VmHWM');
            resident = kb('VmRSS');
        }
    }
    figures['renderer-mb'] = (resident / 1000).toFixed(0);
    figures['renderer-peak-mb'] = (peak / 1000).toFixed(0);
    console.log(Object.entries(figures).map(([k, v]) => k + ' ' + v).join('  '));
}

try {
    await main();
} finally {
    await browser.close();
}

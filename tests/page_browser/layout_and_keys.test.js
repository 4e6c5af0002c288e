// lensmap's page of the bundled example in chromium, driven over the DevTools protocol: in a
// window of 1000 by 700 the controls and the timeline stay on screen; Tab reaches every
// control, the timeline and the shot rows, Enter on a row goes to its shot and Tab goes on
// to the next row; every control has a name.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { openBrowser, evaluate, waitFor } = require('../studio/browser.js');

const lensmap = process.env.LENSMAP_PROGRAM;
const examples = path.join(__dirname, '..', '..', 'examples');

// A key pressed and let go; text is what it types, as Enter's carriage return.
async function press(browser, key, code, keyCode, text) {
    await browser.page('Input.dispatchKeyEvent', { type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode, ...(text ? { text } : {}) });
    await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
}

// What has the focus: its id, else the row it is, else its tag.
const focused = "(() => { const e = document.activeElement; return e.id || (e.dataset.index !== undefined ? 'row ' + e.dataset.index : (e.dataset.value !== undefined ? e.parentElement.id + ' ' + e.dataset.value : e.tagName)); })()";

test('the page in a window of 1000 by 700, by keyboard', async (t) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lensmap-page-'));
    const page = path.join(folder, 'page.html');
    execFileSync(lensmap, [path.join(examples, 'demo.ls'), path.join(examples, 'level.zdf'), page, '/T']);
    const browser = await openBrowser();
    t.after(async () => {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    });
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 1000, height: 700, deviceScaleFactor: 1, mobile: false });
    const loaded = browser.event('Page.loadEventFired');
    await browser.page('Page.navigate', { url: 'file://' + page + '#t=7.25' });
    await loaded;
    await waitFor(browser, "document.getElementById('now') && document.getElementById('now').dataset.time === '7.25000000'");

    await t.test('the controls and the timeline stay on screen', async () => {
        for (const selector of ['#previous-cut', '#play', '#next-cut', '#speed', '#timeline-in', '#timeline']) {
            const box = await evaluate(browser, `(() => { const r = document.querySelector('${selector}').getBoundingClientRect();
                return [r.left, r.top, r.right, r.bottom]; })()`);
            assert.ok(box[0] >= 0 && box[1] >= 0 && box[2] <= 1000 && box[3] <= 700, selector + ' at ' + box.join(', '));
        }
    });

    await t.test('every control has a name and the timeline is a slider', async () => {
        const unnamed = await evaluate(browser, "[...document.querySelectorAll('button')].filter((b) => !(b.getAttribute('aria-label') || b.textContent.trim())).length");
        assert.equal(unnamed, 0);
        assert.equal(await evaluate(browser, "document.getElementById('timeline').getAttribute('role')"), 'slider');
        assert.equal(await evaluate(browser, "document.getElementById('shots').getAttribute('role')"), 'grid');
    });

    await t.test('Tab reaches the controls, the timeline and the shot rows; Enter goes to a shot', async () => {
        await evaluate(browser, 'document.activeElement.blur()');
        const reached = [];
        for (let i = 0; i < 40 && !reached.some((name) => name.startsWith('row ')); ++i) {
            await press(browser, 'Tab', 'Tab', 9);
            reached.push(await evaluate(browser, focused));
        }
        for (const name of ['follow', 'fit', 'previous-cut', 'play', 'next-cut', 'speed 8', 'timeline-in', 'timeline'])
            assert.ok(reached.includes(name), name + ' not in ' + reached.join(', '));
        const row = Number(reached[reached.length - 1].slice(4));
        await press(browser, 'Tab', 'Tab', 9);
        assert.equal(await evaluate(browser, focused), 'row ' + (row + 1));
        await press(browser, 'Enter', 'Enter', 13, '\r');
        await waitFor(browser, `document.getElementById('now').dataset.shot === '${row + 2}'`);
        // Enter on a button presses it.
        await evaluate(browser, "document.getElementById('next-cut').focus()");
        const before = await evaluate(browser, "document.getElementById('now').dataset.shot");
        await press(browser, 'Enter', 'Enter', 13, '\r');
        await waitFor(browser, `document.getElementById('now').dataset.shot === '${Number(before) + 1}'`);
    });
});

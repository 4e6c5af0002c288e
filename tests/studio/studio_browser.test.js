// The studio in headless chromium, driven as a user drives it: the example's files opened,
// a box corner dragged, a line broken in the text, an edit undone and a switch set, and a
// camera that loses the player moved until it keeps it in frame; the saved area file
// changes only where the edit did, and the saved CAM file is the one that native lensmith
// writes from the saved files. Then the window at its smallest, a session by keys alone,
// the stay point that lies on a box corner, typing undone, and files the studio cannot use.
//   LENSMITH_STUDIO_PAGE  the studio to test (the blank lensmith-studio.html)
//   LENSMITH_PROGRAM      native lensmith
//   LENSMITH_CHROMIUM     the browser
//   LENSMITH_DEMOGEN      the demo generator, for an LS file that takes a while to open
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { openBrowser, evaluate, waitFor } = require('./browser.js');

const examples = path.join(__dirname, '..', '..', 'examples');
const studioPage = process.env.LENSMITH_STUDIO_PAGE;
const lensmith = process.env.LENSMITH_PROGRAM;
const originalArea = fs.readFileSync(path.join(examples, 'level.zdf'));
// The example's area file with the hall's camera where it loses the player.
const misplacedHall = path.join(__dirname, 'misplaced_hall.zdf');
const hasModule = studioPage && /id="lensmap-module">\n[A-Za-z0-9+/]/.test(fs.readFileSync(studioPage, 'latin1'));
const skip = !studioPage || !lensmith ? 'LENSMITH_STUDIO_PAGE and LENSMITH_PROGRAM name the studio and lensmith'
    : !hasModule ? 'the studio was built without lensmap.wasm' : false;

// A fresh studio with the example's files opened (or the example's demo and the area file
// given), through the picker or dropped on the page, and cut once; with keep, the edits the
// browser kept stay.
async function openStudio(browser, drop, keep, area = path.join(examples, 'level.zdf')) {
    const loaded = browser.event('Page.loadEventFired');
    await browser.page('Page.navigate', { url: 'file://' + studioPage });
    await loaded;
    if (!keep)
        await evaluate(browser, 'localStorage.clear()');
    await waitFor(browser, "document.body.dataset.studio === 'ready'");
    await giveFiles(browser, [path.join(examples, 'demo.ls'), area], drop);
    await cutDone(browser, 0);
}

// The files put in the picker, or dropped on the page.
async function giveFiles(browser, files, drop) {
    if (drop) {
        const data = { items: [], files, dragOperationsMask: 1 };
        for (const type of ['dragEnter', 'dragOver', 'drop'])
            await browser.page('Input.dispatchDragEvent', { type, x: 400, y: 300, data });
    } else {
        const { root } = await browser.page('DOM.getDocument');
        const { nodeId } = await browser.page('DOM.querySelector', { nodeId: root.nodeId, selector: '#open-files' });
        await browser.page('DOM.setFileInputFiles', { nodeId, files });
    }
}

function runs(browser) {
    return evaluate(browser, "Number(document.getElementById('run-note').dataset.runs || 0)");
}

// Waits for the cuts asked for since the count of runs was before.
function cutDone(browser, before) {
    return waitFor(browser, "Number(document.getElementById('run-note').dataset.runs || 0) > " + before + " && document.body.dataset.cutting === 'no'");
}

// Clicks the button and answers the bytes of the file it downloads.
async function save(browser, folder, buttonId) {
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
    const done = browser.event('Browser.downloadProgress', (p) => p.state === 'completed');
    await evaluate(browser, "document.getElementById('" + buttonId + "').click()");
    const { guid } = await done;
    return fs.readFileSync(path.join(folder, guid));
}

// Native lensmith on the example's demo and the given area file; answers its CAM file.
function nativeCam(folder, area, switches = []) {
    fs.copyFileSync(path.join(examples, 'demo.ls'), path.join(folder, 'demo.ls'));
    fs.writeFileSync(path.join(folder, 'level.zdf'), area);
    execFileSync(lensmith, ['demo.ls', 'native.cam', 'level.zdf', ...switches], { cwd: folder });
    return fs.readFileSync(path.join(folder, 'native.cam'));
}

// Native lensmith's error line on the LS file and area file given.
function nativeError(folder, ls, area) {
    const out = (() => {
        try {
            return execFileSync(lensmith, [ls, path.join(folder, 'native.cam'), area], { cwd: folder });
        } catch (failed) {
            return failed.stdout;
        }
    })();
    return out.toString('latin1').split(/\r?\n/).find((line) => line.startsWith('Error: '));
}

async function press(browser, key, code, modifiers) {
    for (const type of ['keyDown', 'keyUp'])
        await browser.page('Input.dispatchKeyEvent', { type, key, code, modifiers, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0) });
}

// A key pressed and let go, with the modifiers' bits (1 Alt, 2 Ctrl, 8 Shift).
const KeyCodes = { Tab: 9, Enter: 13, Escape: 27, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Delete: 46 };
async function key(browser, name, modifiers = 0) {
    const code = KeyCodes[name] || name.toUpperCase().charCodeAt(0);
    const codeName = KeyCodes[name] ? name : 'Key' + name.toUpperCase();
    for (const type of ['rawKeyDown', 'keyUp'])
        await browser.page('Input.dispatchKeyEvent', { type, key: name, code: codeName, modifiers, windowsVirtualKeyCode: code });
}

// Presses Tab until the element of the id, or one in it, has the focus, as a user finds it.
async function tabTo(browser, id) {
    for (let k = 0; k < 60; ++k) {
        if (await evaluate(browser, "Boolean(document.activeElement && document.activeElement.closest('#" + id + "'))"))
            return;
        await key(browser, 'Tab');
    }
    assert.fail('Tab never reaches #' + id);
}

async function drag(browser, from, by) {
    const mouse = (type, x, y, buttons) => browser.page('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons, clickCount: 1 });
    await mouse('mousePressed', from.x, from.y, 1);
    for (let step = 1; step <= 4; ++step)
        await mouse('mouseMoved', from.x + (by.x * step) / 4, from.y + (by.y * step) / 4, 1);
    await mouse('mouseReleased', from.x + by.x, from.y + by.y, 0);
}

function changedLines(before, after) {
    const a = before.toString('latin1').split('\r\n');
    const b = after.toString('latin1').split('\r\n');
    assert.equal(b.length, a.length);
    return b.flatMap((line, k) => (line === a[k] ? [] : [k + 1]));
}

// Run by CTest as a program: a run that cannot test says why and ends with 77, the status
// CTest reads as skipped.
if (skip) {
    console.log('skipped: ' + skip);
    process.exit(77);
}

test('the studio in a browser', async (t) => {
    const browser = await openBrowser();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-test-'));
    t.after(async () => {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    });

    await t.test('opening and saving with no edit gives the same bytes and lensmith\'s CAM file', async () => {
        await openStudio(browser);
        assert.deepEqual(await save(browser, folder, 'save-zdf'), originalArea);
        assert.deepEqual(await save(browser, folder, 'save-cam'), nativeCam(folder, originalArea));
    });

    await t.test('dragging a box corner rewrites that line alone, and the CAM file is lensmith\'s', async () => {
        await openStudio(browser);
        await evaluate(browser, "document.querySelector('#area-list [data-row=\"4\"]').click()");
        const handles = JSON.parse(await evaluate(browser, 'document.getElementById("top-canvas").dataset.handles'));
        const corner = handles.filter((h) => h.kind === 'corner')[3];
        const before = await runs(browser);
        await drag(browser, corner, { x: 12, y: -12 });
        await cutDone(browser, before);
        const area = await save(browser, folder, 'save-zdf');
        assert.deepEqual(changedLines(originalArea, area), [5]);
        assert.match(area.toString('latin1').split('\r\n')[4], /^C \(0,0,0\) \([0-9]+,[0-9]+,128\)$/);
        assert.notDeepEqual(area, originalArea);
        assert.deepEqual(await save(browser, folder, 'save-cam'), nativeCam(folder, area));
    });

    await t.test('a text edit that breaks a line shows lensmith\'s error at that line, and undo gives the bytes back', async () => {
        await openStudio(browser);
        const before = await runs(browser);
        // A blank after the first comma of line 5's first corner.
        const at = originalArea.toString('latin1').split('\r\n').slice(0, 4).join('\n').length + 1 + 'C (0,'.length;
        await evaluate(browser, "(() => { const box = document.getElementById('area-text'); box.focus(); box.setSelectionRange(" + at + ', ' + at + '); })()');
        await browser.page('Input.insertText', { text: ' ' });
        await cutDone(browser, before);
        const error = await evaluate(browser, "document.getElementById('error').textContent");
        assert.match(error, /^Error: Number expected - /);
        assert.match(error, /line 5, column \d+$/);
        assert.equal(await evaluate(browser, "document.querySelector('#gutter .error-line').dataset.line"), '5');
        // The last good script stays: the shots are still the example's.
        assert.ok(await evaluate(browser, "document.querySelectorAll('.shot-list [data-index]').length") > 1);
        const afterError = await runs(browser);
        await press(browser, 'z', 'KeyZ', 2);
        await cutDone(browser, afterError);
        assert.equal(await evaluate(browser, "document.getElementById('error').textContent"), '');
        assert.deepEqual(await save(browser, folder, 'save-zdf'), originalArea);
    });

    await t.test('the example\'s checks are lensmap\'s, and no camera loses the player', async () => {
        await openStudio(browser);
        const checks = await evaluate(browser, "document.getElementById('checks').textContent");
        assert.doesNotMatch(checks, /out of frame/);
        assert.match(checks, /comes back at/);
    });

    await t.test('a new user drops the files, moves the hall\'s misplaced camera until the player stays in frame, and gets that CAM file from lensmith', async () => {
        const misplaced = fs.readFileSync(misplacedHall);
        await openStudio(browser, true, false, misplacedHall);
        await evaluate(browser, "document.querySelector('#area-list [data-row=\"4\"]').click()");
        const checks = () => evaluate(browser, "document.getElementById('checks').textContent");
        assert.match(await checks(), /has the focus entity out of frame [0-9]+% of its [0-9.]+ s: the camera at \(100, 200, 64\) \(area line 5, 6\)/);
        const handles = JSON.parse(await evaluate(browser, 'document.getElementById("top-canvas").dataset.handles'));
        const stay = handles.find((h) => h.kind === 'stay');
        const view = handles.find((h) => h.kind === 'view');
        // The stay point is 200 units below the view point: move it 620 further down.
        const before = await runs(browser);
        await drag(browser, stay, { x: 0, y: ((stay.y - view.y) * 620) / 200 });
        await cutDone(browser, before);
        // A straight drag down moves y alone: x stays 100, off the grid of 8.
        assert.match(await checks(), /stay point \(100, -4[0-9]+, 64\) of P line 4/);
        assert.doesNotMatch(await checks(), /out of frame/);
        if (process.env.LENSMITH_STUDIO_SCREENSHOT) {
            await evaluate(browser, "document.getElementById('fit').click()");
            const shot = await browser.page('Page.captureScreenshot', { format: 'png' });
            fs.writeFileSync(process.env.LENSMITH_STUDIO_SCREENSHOT, Buffer.from(shot.data, 'base64'));
        }
        const area = await save(browser, folder, 'save-zdf');
        assert.deepEqual(changedLines(misplaced, area), [4]);
        assert.deepEqual(await save(browser, folder, 'save-cam'), nativeCam(folder, area));
    });

    await t.test('edits survive a reload onto the same bytes, and discard edits goes back to the file', async () => {
        await openStudio(browser);
        const before = await runs(browser);
        await evaluate(browser, "(() => { const box = document.getElementById('area-text'); box.focus(); box.setSelectionRange(0, 0); })()");
        await browser.page('Input.insertText', { text: '# kept\n' });
        await cutDone(browser, before);
        await openStudio(browser, false, true);
        assert.match(await evaluate(browser, "document.getElementById('area-text').value"), /^# kept\n# Example level/);
        assert.notEqual(await evaluate(browser, "document.getElementById('stored-note').textContent"), '');
        const kept = await save(browser, folder, 'save-zdf');
        assert.deepEqual(kept, Buffer.concat([Buffer.from('# kept\r\n'), originalArea]));
        const restored = await runs(browser);
        await evaluate(browser, "document.getElementById('discard').click()");
        await cutDone(browser, restored);
        assert.deepEqual(await save(browser, folder, 'save-zdf'), originalArea);
        assert.ok(await evaluate(browser, "document.getElementById('discard').hidden"));
    });

    await t.test('switching /T changes the script as lensmith would, and undo switches it back', async () => {
        await openStudio(browser);
        const plain = await save(browser, folder, 'save-cam');
        const before = await runs(browser);
        await evaluate(browser, "(() => { const box = document.getElementById('switch-T'); box.click(); })()");
        await cutDone(browser, before);
        const tracked = await save(browser, folder, 'save-cam');
        assert.notDeepEqual(tracked, plain);
        assert.deepEqual(tracked, nativeCam(folder, originalArea, ['/T']));
        const afterSwitch = await runs(browser);
        await press(browser, 'z', 'KeyZ', 2);
        await cutDone(browser, afterSwitch);
        assert.equal(await evaluate(browser, "document.getElementById('switch-T').checked"), false);
        assert.deepEqual(await save(browser, folder, 'save-cam'), plain);
    });

    await t.test('a runtime error shows lensmith\'s line, keeps the last script marked not current, and Save CAM says why it saves nothing', async () => {
        await openStudio(browser);
        const before = await runs(browser);
        await evaluate(browser, "(() => { const box = document.getElementById('area-text'); box.focus(); box.setSelectionRange(box.value.length, box.value.length); })()");
        await browser.page('Input.insertText', { text: '\nO (1e38,0,0) 5' });
        await cutDone(browser, before);
        assert.match(await evaluate(browser, "document.getElementById('error').textContent"), /^Runtime error 205 at Real arithmetic\./);
        assert.equal(await evaluate(browser, 'document.body.dataset.current'), 'no');
        assert.ok(await evaluate(browser, "document.querySelectorAll('.shot-list [data-index]').length") > 1);
        assert.ok(await evaluate(browser, "document.getElementById('save-cam').disabled"));
        assert.match(await evaluate(browser, "document.getElementById('save-cam').title"), /Runtime error 205/);
    });

    await t.test('edits kept for other bytes of the same name are not applied, but offered; switches set before opening count', async () => {
        await openStudio(browser);
        const before = await runs(browser);
        await evaluate(browser, "document.getElementById('switch-P').click()");
        await cutDone(browser, before);
        // The same name, other bytes: the file opens as it is, and says so.
        const other = path.join(folder, 'other', 'level.zdf');
        fs.mkdirSync(path.dirname(other), { recursive: true });
        fs.copyFileSync(misplacedHall, other);
        await openStudio(browser, false, true, other);
        assert.match(await evaluate(browser, "document.getElementById('stored-note').textContent"), /edits kept for an earlier version of level\.zdf were not applied/);
        assert.equal(await evaluate(browser, "document.getElementById('switch-P').checked"), false);
        assert.deepEqual(await save(browser, folder, 'save-zdf'), fs.readFileSync(misplacedHall));
        const offered = await runs(browser);
        await evaluate(browser, "document.getElementById('apply-kept').click()");
        await cutDone(browser, offered);
        assert.equal(await evaluate(browser, "document.getElementById('switch-P').checked"), true);
        assert.deepEqual(await save(browser, folder, 'save-cam'), nativeCam(folder, originalArea, ['/P']));
        // /E2 typed before the files are opened gives what /E2 typed after gives.
        const loaded = browser.event('Page.loadEventFired');
        await browser.page('Page.navigate', { url: 'file://' + studioPage });
        await loaded;
        await evaluate(browser, 'localStorage.clear()');
        await waitFor(browser, "document.body.dataset.studio === 'ready'");
        await evaluate(browser, "(() => { const e = document.getElementById('switch-E'); e.value = '2'; e.dispatchEvent(new Event('change')); })()");
        const { root } = await browser.page('DOM.getDocument');
        const { nodeId } = await browser.page('DOM.querySelector', { nodeId: root.nodeId, selector: '#open-files' });
        await browser.page('DOM.setFileInputFiles', { nodeId, files: [path.join(examples, 'demo.ls'), path.join(examples, 'level.zdf')] });
        await cutDone(browser, 0);
        assert.deepEqual(await save(browser, folder, 'save-cam'), nativeCam(folder, originalArea, ['/E2']));
    });
});

// The text of the check rows in sight, with their kinds.
function checkRows(browser) {
    return evaluate(browser, "[...document.querySelectorAll('#checks .check-row')].map((row) => ({ text: row.textContent, warning: row.classList.contains('warning') }))");
}

function rectOf(browser, selector) {
    return evaluate(browser, "(() => { const r = document.querySelector('" + selector + "').getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height }; })()");
}

test('the studio in a window of 1000 by 700', async (t) => {
    const browser = await openBrowser({ size: [1000, 700] });
    t.after(() => browser.close());
    await browser.page('Emulation.setDeviceMetricsOverride', { width: 1000, height: 700, deviceScaleFactor: 1, mobile: false });

    await t.test('the views cover half of the window, with the selected area\'s numbers, its checks and the camera\'s eye beside them', async () => {
        await openStudio(browser, false, false, misplacedHall);
        await evaluate(browser, "document.querySelector('#area-list [data-row=\"4\"]').click()");
        const top = await rectOf(browser, '#top-view');
        const side = await rectOf(browser, '#side-view');
        assert.ok(top.width * top.height + side.width * side.height >= 0.5 * 1000 * 700, JSON.stringify({ top, side }));
        for (const selector of ['#numbers', '#checks', '#eye-canvas']) {
            const part = await rectOf(browser, selector);
            assert.ok(part.height > 0 && part.left >= top.right && part.right <= 1000 && part.top >= 0 && part.bottom <= 700, selector + ' ' + JSON.stringify(part));
        }
        // The point the walk-through moves the hall's stay point to, (100, -400), is in the
        // view from above: the stay point (100, 200) and view point (100, 400) give the scale.
        const handles = JSON.parse(await evaluate(browser, 'document.getElementById("top-canvas").dataset.handles'));
        const stay = handles.find((h) => h.kind === 'stay');
        const view = handles.find((h) => h.kind === 'view');
        const wanted = stay.y + ((stay.y - view.y) * 600) / 200;
        assert.ok(wanted > top.top + 30 && wanted < top.bottom - 10 && stay.x > top.left && stay.x < top.right, JSON.stringify({ wanted, top }));
        // A warning looks like one: every finding is marked as a warning.
        const rows = await checkRows(browser);
        assert.ok(rows.some((row) => /out of frame/.test(row.text)), JSON.stringify(rows));
        assert.ok(rows.every((row) => row.warning), JSON.stringify(rows));
    });

    await t.test('the panel beside the views is resized by its splitter, and keeps its width when the page opens again', async () => {
        await openStudio(browser);
        const before = await rectOf(browser, '#panel');
        const splitter = await rectOf(browser, '.splitter.across');
        const x = (splitter.left + splitter.right) / 2;
        const y = (splitter.top + splitter.bottom) / 2;
        const mouse = (type, at, buttons) => browser.page('Input.dispatchMouseEvent', { type, x: at, y, button: 'left', buttons, clickCount: 1 });
        await mouse('mousePressed', x, 1);
        await mouse('mouseMoved', x - 40, 1);
        await mouse('mouseMoved', x - 80, 1);
        await mouse('mouseReleased', x - 80, 0);
        const wider = await rectOf(browser, '#panel');
        assert.ok(Math.abs(wider.width - before.width - 80) <= 1, JSON.stringify({ before, wider }));
        const loaded = browser.event('Page.loadEventFired');
        await browser.page('Page.reload');
        await loaded;
        assert.ok(Math.abs((await rectOf(browser, '#panel')).width - wider.width) <= 1);
        await evaluate(browser, 'localStorage.clear()');
    });
});

test('the studio by keys, handles that overlap, typing undone and files it cannot use', async (t) => {
    const browser = await openBrowser();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-test-'));
    t.after(async () => {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    });
    const text = () => evaluate(browser, "document.getElementById('area-text').value");
    const errorText = () => evaluate(browser, "document.getElementById('error').textContent");

    await t.test('by keys alone: an area selected in the list, its corner picked and nudged twice in the view, one nudge undone, a line duplicated and undone, and saved', async () => {
        await openStudio(browser);
        await tabTo(browser, 'area-list');
        await key(browser, 'ArrowDown');
        assert.equal(await evaluate(browser, "document.querySelector('#area-list .area-row.selected').dataset.row"), '4');
        await key(browser, 'ArrowDown');
        await key(browser, 'ArrowUp');
        assert.equal(await evaluate(browser, "document.querySelector('#area-list .area-row.selected').dataset.row"), '4');
        await tabTo(browser, 'top-canvas');
        await key(browser, 'ArrowRight');
        assert.equal(await evaluate(browser, "document.getElementById('top-canvas').dataset.picked"), 'corner');
        await key(browser, 'ArrowRight', 8);
        await key(browser, 'ArrowRight', 8);
        // The second nudge moves the corner the first one's cut gives back.
        await waitFor(browser, "document.getElementById('area-text').value.split('\\n')[4] === 'C (16,0,0) (256,512,128)'");
        await waitFor(browser, "document.body.dataset.cutting === 'no'");
        let before = await runs(browser);
        await key(browser, 'z', 2);
        await cutDone(browser, before);
        assert.equal((await text()).split('\n')[4], 'C (8,0,0) (256,512,128)');
        const lineCount = (await text()).split('\n').length;
        await key(browser, 'd', 2);
        assert.equal((await text()).split('\n').length, lineCount + 1);
        before = await runs(browser);
        await key(browser, 'z', 2);
        await cutDone(browser, before);
        assert.equal((await text()).split('\n').length, lineCount);
        const area = await save(browser, folder, 'save-zdf');
        assert.deepEqual(changedLines(originalArea, area), [5]);
        assert.equal(area.toString('latin1').split('\r\n')[4], 'C (8,0,0) (256,512,128)');
        assert.deepEqual(await save(browser, folder, 'save-cam'), nativeCam(folder, area));
    });

    await t.test('the hall\'s stay point on a corner of its box is the handle shown under the pointer and the one dragged', async () => {
        await openStudio(browser);
        await evaluate(browser, "document.querySelector('#area-list [data-row=\"4\"]').click()");
        const handles = JSON.parse(await evaluate(browser, 'document.getElementById("top-canvas").dataset.handles'));
        const stay = handles.find((h) => h.kind === 'stay');
        const corner = handles.filter((h) => h.kind === 'corner')
            .sort((a, b) => Math.hypot(a.x - stay.x, a.y - stay.y) - Math.hypot(b.x - stay.x, b.y - stay.y))[0];
        // The pointer on the corner itself, where both are within reach.
        assert.ok(Math.hypot(corner.x - stay.x, corner.y - stay.y) < 6, JSON.stringify({ stay, corner }));
        await browser.page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: corner.x, y: corner.y, buttons: 0 });
        await waitFor(browser, "document.getElementById('top-canvas').dataset.hover === 'stay'");
        const before = await runs(browser);
        await drag(browser, corner, { x: 40, y: 40 });
        await cutDone(browser, before);
        assert.equal(await evaluate(browser, "document.getElementById('top-canvas').dataset.dragged"), 'stay');
        const area = await save(browser, folder, 'save-zdf');
        assert.deepEqual(changedLines(originalArea, area), [4]);
    });

    await t.test('undo takes back a word of typing at a time and puts the caret where it was', async () => {
        await openStudio(browser);
        await evaluate(browser, "(() => { const box = document.getElementById('area-text'); box.focus(); box.setSelectionRange(0, 0); })()");
        // Word by word, so that the test does not hang on how fast the browser takes each key.
        for (const typed of ['xy', ' ', 'ab', ' ', 'cd', '\n'])
            await browser.page('Input.insertText', { text: typed });
        const original = originalArea.toString('latin1').replace(/\r\n/g, '\n');
        assert.equal(await text(), 'xy ab cd\n' + original);
        // The line break, then each word with the blank after it.
        const steps = ['xy ab cd', 'xy ab ', 'xy ', ''];
        for (const kept of steps) {
            const before = await runs(browser);
            await key(browser, 'z', 2);
            await cutDone(browser, before);
            assert.equal((await text()).slice(0, kept.length + 1), kept + original.slice(0, 1));
            assert.equal(await evaluate(browser, "document.getElementById('area-text').selectionStart"), kept.length);
        }
        assert.equal(await text(), original);
    });

    await t.test('discard edits is there after a change of switches alone, and sets them back', async () => {
        await openStudio(browser);
        const plain = await save(browser, folder, 'save-cam');
        assert.ok(await evaluate(browser, "document.getElementById('discard').hidden"));
        let before = await runs(browser);
        await evaluate(browser, "document.getElementById('switch-T').click()");
        await cutDone(browser, before);
        assert.equal(await evaluate(browser, "document.getElementById('discard').hidden"), false);
        before = await runs(browser);
        await evaluate(browser, "document.getElementById('discard').click()");
        await cutDone(browser, before);
        assert.equal(await evaluate(browser, "document.getElementById('switch-T').checked"), false);
        assert.ok(await evaluate(browser, "document.getElementById('discard').hidden"));
        assert.deepEqual(await save(browser, folder, 'save-cam'), plain);
    });

    // Bytes that are no text: every byte value, zeros among them, in a fixed order.
    const garbage = Buffer.from(Array.from({ length: 4000 }, (_, i) => (i % 7 === 0 ? 0 : (i * 131 + 7) & 255)));

    await t.test('a binary file as the LS file gets lensmith\'s error, and no word of a script that never was', async () => {
        const binary = path.join(folder, 'garbage.ls');
        fs.writeFileSync(binary, garbage);
        const loaded = browser.event('Page.loadEventFired');
        await browser.page('Page.navigate', { url: 'file://' + studioPage });
        await loaded;
        await evaluate(browser, 'localStorage.clear()');
        await waitFor(browser, "document.body.dataset.studio === 'ready'");
        await giveFiles(browser, [binary, path.join(examples, 'level.zdf')]);
        await cutDone(browser, 0);
        const native = nativeError(folder, binary, path.join(examples, 'level.zdf'));
        assert.equal(await errorText(), native);
        assert.doesNotMatch(await evaluate(browser, "document.getElementById('run-note').textContent"), /last good script/);
    });

    await t.test('a file whose name does not tell is asked about, and its garbage is not echoed in the page', async () => {
        const unknown = path.join(folder, 'level.bin');
        fs.writeFileSync(unknown, garbage);
        const loaded = browser.event('Page.loadEventFired');
        await browser.page('Page.navigate', { url: 'file://' + studioPage });
        await loaded;
        await evaluate(browser, 'localStorage.clear()');
        await waitFor(browser, "document.body.dataset.studio === 'ready'");
        await giveFiles(browser, [path.join(examples, 'demo.ls'), unknown]);
        await waitFor(browser, "!document.getElementById('question').hidden");
        assert.match(await evaluate(browser, "document.getElementById('question').textContent"), /What is level\.bin\?/);
        assert.equal(await evaluate(browser, "document.getElementById('area-text').value"), '');
        await evaluate(browser, "document.getElementById('answer-area').click()");
        await cutDone(browser, 0);
        // lensmith's own line, which already leaves out what is no text, at the line it names.
        const shown = await errorText();
        assert.equal(shown, nativeError(folder, path.join(examples, 'demo.ls'), unknown) + ' \u2014 line 1, column 1');
        assert.ok(shown.length < 300, shown);
        assert.doesNotMatch(shown, /[\u0000-\u0008\u000b-\u001f\u007f-\u009f]/);
    });

    await t.test('an area file with LF line ends gets lensmith\'s error and a button that makes them CR LF, as an edit undone like any', async () => {
        const lf = path.join(folder, 'level.zdf');
        fs.writeFileSync(lf, originalArea.toString('latin1').replace(/\r\n/g, '\n'), 'latin1');
        await openStudio(browser, false, false, lf);
        assert.match(await errorText(), /^Error: Line feed in line 1 of the area file \(its lines must end in CR LF\)/);
        assert.equal(await evaluate(browser, "document.getElementById('fix-line-ends').hidden"), false);
        let before = await runs(browser);
        await evaluate(browser, "document.getElementById('fix-line-ends').click()");
        await cutDone(browser, before);
        assert.equal(await errorText(), '');
        assert.ok(await evaluate(browser, "document.getElementById('fix-line-ends').hidden"));
        assert.deepEqual(await save(browser, folder, 'save-zdf'), originalArea);
        before = await runs(browser);
        await key(browser, 'z', 2);
        await cutDone(browser, before);
        assert.match(await errorText(), /^Error: Line feed in line 1/);
    });
});

test('the opening of a large LS file shows its progress and stops at Stop, and the studio opens files again after', { skip: !process.env.LENSMITH_DEMOGEN && 'LENSMITH_DEMOGEN names no demo generator' }, async (t) => {
    const browser = await openBrowser();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-test-'));
    t.after(async () => {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    });
    const ls = path.join(folder, 'large.ls');
    const zdf = path.join(folder, 'large.zdf');
    execFileSync(process.env.LENSMITH_DEMOGEN, ['--seed', '3', '--size', '400M', '--areas', '20', '--ls', ls, '--zdf', zdf]);
    const loaded = browser.event('Page.loadEventFired');
    await browser.page('Page.navigate', { url: 'file://' + studioPage });
    await loaded;
    await evaluate(browser, 'localStorage.clear()');
    await waitFor(browser, "document.body.dataset.studio === 'ready'");
    await giveFiles(browser, [ls, zdf]);
    await waitFor(browser, "document.getElementById('progress').dataset.kind === 'opening'");
    assert.match(await evaluate(browser, "document.getElementById('progress-text').textContent"), /^Opening large\.ls: [0-9.]+ MB of 419\.4 MB read$/);
    await evaluate(browser, "document.getElementById('stop').click()");
    await waitFor(browser, "/was stopped/.test(document.getElementById('open-note').textContent)");
    assert.match(await evaluate(browser, "document.getElementById('open-note').textContent"), /^Opening large\.ls was stopped\. \? with large\.zdf: open the LS file too\./);
    assert.ok(await evaluate(browser, "document.getElementById('progress').hidden"));
    assert.equal(await runs(browser), 0);
    // The worker made anew reads and cuts the next files.
    await giveFiles(browser, [path.join(examples, 'demo.ls'), path.join(examples, 'level.zdf')]);
    await cutDone(browser, 0);
    assert.equal(await errorText(browser), '');
    assert.deepEqual(await save(browser, folder, 'save-cam'), nativeCam(folder, originalArea));
});

function errorText(browser) {
    return evaluate(browser, "document.getElementById('error').textContent");
}

test('a studio built without lensmap.wasm says so as it opens', async (t) => {
    const browser = await openBrowser();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-test-'));
    t.after(async () => {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    });
    const page = fs.readFileSync(studioPage, 'latin1').replace(/(id="lensmap-module">\n)[A-Za-z0-9+/=\n]*(<\/script>)/, '$1$2');
    const without = path.join(folder, 'lensmith-studio.html');
    fs.writeFileSync(without, page, 'latin1');
    const loaded = browser.event('Page.loadEventFired');
    await browser.page('Page.navigate', { url: 'file://' + without });
    await loaded;
    await waitFor(browser, "document.body.dataset.studio === 'cannot-cut'");
    assert.match(await evaluate(browser, "document.getElementById('error').textContent"), /^This studio cannot cut a script: it was built without lensmap\.wasm, since its build found no Emscripten\./);
});

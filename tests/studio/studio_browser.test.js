// The studio in headless chromium, driven as a user drives it: the example's files opened,
// a box corner dragged, a line broken in the text, an edit undone and a switch set, and a
// camera that loses the player moved until it keeps it in frame; the saved area file
// changes only where the edit did, and the saved CAM file is the one that native lensmith
// writes from the saved files.
//   LENSMITH_STUDIO_PAGE  the studio to test (the blank lensmith-studio.html)
//   LENSMITH_PROGRAM      native lensmith
//   LENSMITH_CHROMIUM     the browser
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
    const files = [path.join(examples, 'demo.ls'), area];
    if (drop) {
        const data = { items: [], files, dragOperationsMask: 1 };
        for (const type of ['dragEnter', 'dragOver', 'drop'])
            await browser.page('Input.dispatchDragEvent', { type, x: 400, y: 300, data });
    } else {
        const { root } = await browser.page('DOM.getDocument');
        const { nodeId } = await browser.page('DOM.querySelector', { nodeId: root.nodeId, selector: '#open-files' });
        await browser.page('DOM.setFileInputFiles', { nodeId, files });
    }
    await cutDone(browser, 0);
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

async function press(browser, key, code, modifiers) {
    for (const type of ['keyDown', 'keyUp'])
        await browser.page('Input.dispatchKeyEvent', { type, key, code, modifiers, windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0) });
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
        assert.match(await checks(), /stay point \([0-9]+, -4[0-9]+, 64\) of P line 4/);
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

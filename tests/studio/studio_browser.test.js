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
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { openBrowser, evaluate, waitFor } = require('./browser.js');
const {
    examples, studioPage, originalArea, misplacedHall, skip, openStudio, runs, cutDone, save, nativeCam, press, drag,
    changedLines,
} = require('./studio_session.js');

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

    await t.test('another area\'s stay point is grabbed while the cellar is selected, and only its P line moves', async () => {
        await openStudio(browser);
        await evaluate(browser, "document.querySelector('#area-list [data-row=\"9\"]').click()");
        const court = JSON.parse(await evaluate(browser, 'document.getElementById("top-canvas").dataset.handles')).find((h) => h.kind === 'stay');
        await evaluate(browser, "document.querySelector('#area-list [data-row=\"13\"]').click()");
        const cellar = JSON.parse(await evaluate(browser, 'document.getElementById("top-canvas").dataset.handles'));
        assert.ok(cellar.every((h) => Math.hypot(h.x - court.x, h.y - court.y) > 20), JSON.stringify({ court, cellar }));
        const before = await runs(browser);
        await drag(browser, court, { x: 0, y: 24 });
        assert.equal(await evaluate(browser, "document.getElementById('top-canvas').dataset.dragged"), 'stay');
        await cutDone(browser, before);
        const area = await save(browser, folder, 'save-zdf');
        assert.deepEqual(changedLines(originalArea, area), [9]);
        assert.match(area.toString('latin1').split('\r\n')[8], /^P \(1020,[0-9]+,90\) V \(900,260,40\)$/);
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

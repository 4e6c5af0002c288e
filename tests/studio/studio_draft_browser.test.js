// The studio's Place camera and Draft areas in headless chromium: each is one edit that undo
// takes back, its file is the one native lensdraft writes from the same files, and the
// figures it shows are the lines lensdraft prints.
//   LENSMITH_STUDIO_PAGE  the studio to test (the blank lensmith-studio.html)
//   LENSDRAFT_PROGRAM     native lensdraft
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
const lensdraft = process.env.LENSDRAFT_PROGRAM;
const misplacedHall = path.join(__dirname, 'misplaced_hall.zdf');
const page = studioPage ? fs.readFileSync(studioPage, 'latin1') : '';
const skip = !studioPage || !lensdraft ? 'LENSMITH_STUDIO_PAGE and LENSDRAFT_PROGRAM name the studio and lensdraft'
    : !/id="lensdraft-module">\n[A-Za-z0-9+/]/.test(page) ? 'the studio was built without lensdraft.wasm' : false;

const runsDone = (before) => "Number(document.getElementById('run-note').dataset.runs || 0) > " + before + " && document.body.dataset.cutting === 'no'";
const runs = (browser) => evaluate(browser, "Number(document.getElementById('run-note').dataset.runs || 0)");

// A fresh studio with the example's demo and the area file opened through the picker, cut once.
async function openStudio(browser, area) {
    const loaded = browser.event('Page.loadEventFired');
    await browser.page('Page.navigate', { url: 'file://' + studioPage });
    await loaded;
    await evaluate(browser, 'localStorage.clear()');
    await waitFor(browser, "document.body.dataset.studio === 'ready'");
    const { root } = await browser.page('DOM.getDocument');
    const { nodeId } = await browser.page('DOM.querySelector', { nodeId: root.nodeId, selector: '#open-files' });
    await browser.page('DOM.setFileInputFiles', { nodeId, files: [path.join(examples, 'demo.ls'), area] });
    await waitFor(browser, runsDone(0));
}

// Clicks the button and answers the bytes of the file it downloads.
async function save(browser, folder, buttonId) {
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
    const done = browser.event('Browser.downloadProgress', (p) => p.state === 'completed');
    await evaluate(browser, "document.getElementById('" + buttonId + "').click()");
    const { guid } = await done;
    return fs.readFileSync(path.join(folder, guid));
}

// Clicks Place camera or Draft areas and waits for lensdraft's answer and the cut after it.
async function clickAndCut(browser, id) {
    const before = await runs(browser);
    await evaluate(browser, "document.getElementById('" + id + "').click()");
    await waitFor(browser, "['yes', 'no'].includes(document.getElementById('draft-note').dataset.failed)");
    if (await evaluate(browser, "document.getElementById('draft-note').dataset.failed") === 'no')
        await waitFor(browser, runsDone(before));
}

async function undo(browser) {
    const before = await runs(browser);
    for (const type of ['keyDown', 'keyUp'])
        await browser.page('Input.dispatchKeyEvent', { type, key: 'z', code: 'KeyZ', modifiers: 2, windowsVirtualKeyCode: 90 });
    await waitFor(browser, runsDone(before));
}

// Native lensdraft on the example's demo and the area file; its file and its report lines.
function nativeDraft(folder, area, extra) {
    fs.copyFileSync(path.join(examples, 'demo.ls'), path.join(folder, 'demo.ls'));
    fs.copyFileSync(area, path.join(folder, 'level.zdf'));
    fs.rmSync(path.join(folder, 'draft.zdf'), { force: true });
    const console = execFileSync(lensdraft, ['demo.ls', 'draft.zdf', ...extra], { cwd: folder, encoding: 'latin1' });
    const lines = console.split('\r\n');
    return { bytes: fs.readFileSync(path.join(folder, 'draft.zdf')), report: lines.slice(lines.findIndex((l) => l.endsWith('...')) + 1).filter(Boolean) };
}

const noteLines = (browser) => evaluate(browser, "JSON.stringify([...document.querySelectorAll('#draft-note span')].map((s) => s.textContent))").then(JSON.parse);

if (skip) {
    console.log('skipped: ' + skip);
    process.exit(77);
}

test('Place camera and Draft areas in a browser', async (t) => {
    const browser = await openBrowser();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-draft-test-'));
    t.after(async () => {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    });

    await t.test('Place camera rewrites the selected area\'s P line as lensdraft --place does, shows its figures, and undo takes it back', async () => {
        await openStudio(browser, misplacedHall);
        const native = nativeDraft(folder, misplacedHall, ['--place', 'level.zdf', '6']);
        await evaluate(browser, "document.querySelector('#area-list [data-row=\"5\"]').click()");
        await clickAndCut(browser, 'place-camera');
        const placed = await save(browser, folder, 'save-zdf');
        assert.deepEqual(placed, native.bytes);
        const original = fs.readFileSync(misplacedHall);
        assert.notDeepEqual(placed, original);
        const lines = await noteLines(browser);
        assert.deepEqual(lines, native.report);
        assert.match(lines[1], /^Before: /);
        assert.match(lines[2], /^After: /);
        await undo(browser);
        assert.deepEqual(await save(browser, folder, 'save-zdf'), original);
    });

    await t.test('Place camera with the followed entity nowhere in the area shows lensdraft\'s error and changes nothing', async () => {
        await openStudio(browser, path.join(examples, 'level.zdf'));
        await evaluate(browser, "(() => { const e = document.getElementById('switch-E'); e.value = '2'; e.dispatchEvent(new Event('change')); })()");
        await waitFor(browser, "document.body.dataset.cutting === 'no'");
        await evaluate(browser, "document.querySelector('#area-list [data-row=\"13\"]').click()");
        await clickAndCut(browser, 'place-camera');
        assert.deepEqual(await noteLines(browser), ['Error: Entity 2 never enters the area on row 14 or those sharing its camera, so no camera can be placed']);
        assert.deepEqual(await save(browser, folder, 'save-zdf'), fs.readFileSync(path.join(examples, 'level.zdf')));
    });

    await t.test('Draft areas proposes lensdraft\'s draft of the open demo as one edit', async () => {
        await openStudio(browser, path.join(examples, 'level.zdf'));
        const native = nativeDraft(folder, path.join(examples, 'level.zdf'), []);
        await clickAndCut(browser, 'draft-areas');
        assert.deepEqual(await save(browser, folder, 'save-zdf'), native.bytes);
        assert.deepEqual(await noteLines(browser), native.report);
        await undo(browser);
        assert.deepEqual(await save(browser, folder, 'save-zdf'), fs.readFileSync(path.join(examples, 'level.zdf')));
    });
});

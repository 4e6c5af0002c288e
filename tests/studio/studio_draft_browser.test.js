// The studio's Place camera and Draft areas in headless chromium: each is one edit that undo
// takes back, its file is the one native lensdraft writes from the same files, and the
// figures it shows are the lines lensdraft prints.
//   LENSMITH_STUDIO_PAGE  the studio to test (the blank lensmith-studio.html)
//   LENSMITH_PROGRAM      native lensmith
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
const session = require('./studio_session.js');
const { examples, studioPage, originalArea, misplacedHall, openStudio, runs, cutDone, save, nativeCam, press } = session;

const lensdraft = process.env.LENSDRAFT_PROGRAM;
const skip = session.skip || (!lensdraft ? 'LENSDRAFT_PROGRAM names no lensdraft'
    : !/id="lensdraft-module">\n[A-Za-z0-9+/]/.test(fs.readFileSync(studioPage, 'latin1')) ? 'the studio was built without lensdraft.wasm' : false);
const level = path.join(examples, 'level.zdf');

// Clicks Place camera or Draft areas and waits for lensdraft's answer and the cut after it.
async function clickAndCut(browser, id) {
    const before = await runs(browser);
    await evaluate(browser, "document.getElementById('" + id + "').click()");
    await waitFor(browser, "['yes', 'no'].includes(document.getElementById('draft-note').dataset.failed)");
    if (await evaluate(browser, "document.getElementById('draft-note').dataset.failed") === 'no')
        await cutDone(browser, before);
}

async function undo(browser) {
    const before = await runs(browser);
    await press(browser, 'z', 'KeyZ', 2);
    await cutDone(browser, before);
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

// Run by CTest as a program: a run that cannot test says why and ends with 77, the status
// CTest reads as skipped.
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
        await openStudio(browser, false, false, misplacedHall);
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
        assert.deepEqual(await save(browser, folder, 'save-cam'), nativeCam(folder, native.bytes));
        await undo(browser);
        assert.deepEqual(await save(browser, folder, 'save-zdf'), original);
    });

    await t.test('Place camera with the followed entity nowhere in the area shows lensdraft\'s error and changes nothing', async () => {
        await openStudio(browser, false, false, level);
        await evaluate(browser, "(() => { const e = document.getElementById('switch-E'); e.value = '2'; e.dispatchEvent(new Event('change')); })()");
        await waitFor(browser, "document.body.dataset.cutting === 'no'");
        await evaluate(browser, "document.querySelector('#area-list [data-row=\"13\"]').click()");
        await clickAndCut(browser, 'place-camera');
        assert.deepEqual(await noteLines(browser), ['Error: Entity 2 never enters the area on row 14 or those sharing its camera, so no camera can be placed']);
        assert.deepEqual(await save(browser, folder, 'save-zdf'), originalArea);
    });

    await t.test('Draft areas proposes lensdraft\'s draft of the open demo as one edit', async () => {
        await openStudio(browser, false, false, level);
        const native = nativeDraft(folder, level, []);
        await clickAndCut(browser, 'draft-areas');
        assert.deepEqual(await save(browser, folder, 'save-zdf'), native.bytes);
        assert.deepEqual(await noteLines(browser), native.report);
        assert.deepEqual(await save(browser, folder, 'save-cam'), nativeCam(folder, native.bytes));
        await undo(browser);
        assert.deepEqual(await save(browser, folder, 'save-zdf'), originalArea);
    });
});

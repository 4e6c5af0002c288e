// The studio in headless chromium at its smallest window, by keys alone, with the stay point
// that lies on a box corner, typing undone, files it cannot use, a large LS file stopped as
// it opens, and a studio built without its module.
//   LENSMITH_STUDIO_PAGE  the studio to test (the blank lensmith-studio.html)
//   LENSMITH_PROGRAM      native lensmith
//   LENSMITH_CHROMIUM     the browser
//   LENSMITH_DEMOGEN      the demo generator, for an LS file that takes a while to open
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { openBrowser, evaluate, waitFor } = require('./browser.js');
const {
    examples, studioPage, originalArea, misplacedHall, skip, openStudio, giveFiles, runs, cutDone, save, nativeCam,
    nativeError, key, tabTo, drag, changedLines,
} = require('./studio_session.js');

// Run by CTest as a program: a run that cannot test says why and ends with 77, the status
// CTest reads as skipped.
if (skip) {
    console.log('skipped: ' + skip);
    process.exit(77);
}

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
    // It was given lensdraft.wasm too: Draft areas drafts, as the first workers would.
    await evaluate(browser, "document.getElementById('draft-areas').click()");
    await waitFor(browser, "['yes', 'no'].includes(document.getElementById('draft-note').dataset.failed)");
    assert.equal(await evaluate(browser, "document.getElementById('draft-note').dataset.failed"), 'no');
});

test('in a file longer than the text box holds, a key typed after scrolling far away goes where the caret was', { skip: !process.env.LENSMITH_DEMOGEN && 'LENSMITH_DEMOGEN names no demo generator' }, async (t) => {
    const browser = await openBrowser();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-test-'));
    t.after(async () => {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    });
    const ls = path.join(folder, 'long.ls');
    const zdf = path.join(folder, 'long.zdf');
    execFileSync(process.env.LENSMITH_DEMOGEN, ['--seed', '2', '--size', '1M', '--areas', '6000', '--ls', ls, '--zdf', zdf]);
    const opened = fs.readFileSync(zdf);
    const rowCount = opened.toString('latin1').split('\r\n').length;
    const loaded = browser.event('Page.loadEventFired');
    await browser.page('Page.navigate', { url: 'file://' + studioPage });
    await loaded;
    await evaluate(browser, 'localStorage.clear()');
    await waitFor(browser, "document.body.dataset.studio === 'ready'");
    await giveFiles(browser, [ls, zdf]);
    await cutDone(browser, 0);
    // The caret at the start of the third row, then the pane scrolled to the file's end.
    await evaluate(browser, "(() => { const box = document.getElementById('area-text'); const rows = box.value.split('\\n'); const at = rows[0].length + rows[1].length + 2; box.focus(); box.setSelectionRange(at, at); })()");
    await evaluate(browser, "(() => { const pane = document.getElementById('text-pane'); pane.scrollTop = pane.scrollHeight; })()");
    await waitFor(browser, "document.getElementById('gutter').textContent.trim().endsWith('\\n" + rowCount + "')");
    const before = await runs(browser);
    await browser.page('Input.dispatchKeyEvent', { type: 'keyDown', key: '#', text: '#', unmodifiedText: '#' });
    await browser.page('Input.dispatchKeyEvent', { type: 'keyUp', key: '#' });
    await cutDone(browser, before);
    const area = await save(browser, folder, 'save-zdf');
    assert.deepEqual(changedLines(opened, area), [3]);
    assert.equal(area.toString('latin1').split('\r\n')[2], '#' + opened.toString('latin1').split('\r\n')[2]);
    // The caret's row is in sight again, and the caret just after the key.
    assert.ok(await evaluate(browser, "document.getElementById('text-pane').scrollTop < 200"));
    assert.equal(await evaluate(browser, "(() => { const box = document.getElementById('area-text'); const rows = box.value.split('\\n'); return box.selectionStart - rows[0].length - rows[1].length - 2; })()"), 1);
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

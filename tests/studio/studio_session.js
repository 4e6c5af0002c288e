// The studio's sessions in headless chromium, as the browser tests drive them: a fresh studio
// with files opened or dropped, the cuts waited for, the keys and drags a user gives, the
// files saved, and native lensmith's CAM file and error line on the same files.
//   LENSMITH_STUDIO_PAGE  the studio to test (the blank lensmith-studio.html)
//   LENSMITH_PROGRAM      native lensmith
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { evaluate, waitFor } = require('./browser.js');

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

module.exports = {
    examples, studioPage, lensmith, originalArea, misplacedHall, skip, openStudio, giveFiles, runs, cutDone, save,
    nativeCam, nativeError, press, key, tabTo, drag, changedLines,
};

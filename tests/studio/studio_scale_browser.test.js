// The studio in headless chromium on an area file of a million areas: it opens and cuts, the
// text box holds only the rows around what is in sight, a box corner dragged gives a new
// script, and the saved file differs from the opened one in that row alone.
//   LENSMITH_STUDIO_PAGE  the studio to test (the blank lensmith-studio.html)
//   LENSMITH_PROGRAM      native lensmith
//   LENSMITH_DEMOGEN      lensmith-demogen, which writes the files
//   LENSMITH_CHROMIUM     the browser
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { openBrowser, evaluate, waitFor } = require('./browser.js');
const { skip, giveFiles, runs, cutDone, save, drag, changedLines } = require('./studio_session.js');

if (skip || !process.env.LENSMITH_DEMOGEN) {
    console.log('skipped: ' + (skip || 'LENSMITH_DEMOGEN names lensmith-demogen'));
    process.exit(77);
}

const Areas = 1000000;

// A corner of the selected box, the view from above zoomed in around it until it stands
// well apart from the box's other handles.
async function zoomedCorner(browser) {
    const handlesNow = async () => JSON.parse(await evaluate(browser, 'document.getElementById("top-canvas").dataset.handles'));
    for (let k = 0; k < 12; ++k) {
        const handles = await handlesNow();
        const corner = handles.find((h) => h.kind === 'corner');
        const nearest = Math.min(...handles.filter((h) => h !== corner).map((h) => Math.hypot(h.x - corner.x, h.y - corner.y)));
        if (nearest > 40)
            return corner;
        await browser.page('Input.dispatchMouseEvent', { type: 'mouseWheel', x: corner.x, y: corner.y, deltaX: 0, deltaY: -600 });
        await waitFor(browser, "document.getElementById('top-canvas').dataset.handles !== " + JSON.stringify(JSON.stringify(handles)));
    }
    assert.fail('the corner never stands apart from the other handles');
}

test('the studio on a million areas', async (t) => {
    const browser = await openBrowser();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-scale-'));
    t.after(async () => {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    });
    const ls = path.join(folder, 'big.ls');
    const zdf = path.join(folder, 'big.zdf');
    execFileSync(process.env.LENSMITH_DEMOGEN, ['--seed', '1', '--size', '1M', '--areas', String(Areas), '--ls', ls, '--zdf', zdf]);
    const opened = fs.readFileSync(zdf);
    const rowCount = opened.toString('latin1').split('\r\n').length;

    await t.test('it opens and cuts, and the text box holds a window of the rows', async () => {
        const loaded = browser.event('Page.loadEventFired');
        await browser.page('Page.navigate', { url: 'file://' + process.env.LENSMITH_STUDIO_PAGE });
        await loaded;
        await evaluate(browser, 'localStorage.clear()');
        await waitFor(browser, "document.body.dataset.studio === 'ready'");
        await giveFiles(browser, [ls, zdf], false);
        await cutDone(browser, 0);
        assert.equal(await evaluate(browser, "document.getElementById('error').textContent"), '');
        assert.ok(await evaluate(browser, "document.querySelectorAll('.shot-list [data-index]').length") > 0);
        const shown = await evaluate(browser, "document.getElementById('area-text').value.split('\\n').length");
        assert.ok(shown > 0 && shown <= 5000, shown + ' rows in the text box');
        // The sheet stands for every row; scrolled to the end, the box shows the file's last rows.
        await evaluate(browser, "(() => { const pane = document.getElementById('text-pane'); pane.scrollTop = pane.scrollHeight; })()");
        await waitFor(browser, "document.getElementById('gutter').textContent.trim().endsWith('\\n" + rowCount + "')");
        const last = opened.toString('latin1').split('\r\n').slice(-3).join('\n');
        assert.ok((await evaluate(browser, "document.getElementById('area-text').value")).endsWith(last));
    });

    await t.test('a box corner dragged gives a new script, and the file saved changes in that row alone', async () => {
        // The first box of the list, selected, its corner dragged; the text follows that row.
        const row = await evaluate(browser, "(() => { const row = [...document.querySelectorAll('#area-list [data-row]')].find((r) => /: C /.test(r.textContent)); row.click(); return Number(row.dataset.row); })()");
        // With the whole level in sight a box is a pixel, its corners under its stay point:
        // the wheel zooms in on the corner first, as a user's would.
        const corner = await zoomedCorner(browser);
        const before = await runs(browser);
        await evaluate(browser, "document.getElementById('snap').click()");
        await drag(browser, corner, { x: 6, y: -6 });
        await cutDone(browser, before);
        assert.equal(await evaluate(browser, "document.getElementById('error').textContent"), '');
        assert.equal(await evaluate(browser, "document.body.dataset.current"), 'yes');
        const area = await save(browser, folder, 'save-zdf');
        assert.deepEqual(changedLines(opened, area), [row + 1]);
        const text = await evaluate(browser, "document.getElementById('area-text').value");
        assert.ok(text.split('\n').includes(area.toString('latin1').split('\r\n')[row]));
    });
});

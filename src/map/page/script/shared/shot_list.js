// The lists beside the film: every shot with its start, length, camera and what it looks
// at, the current one marked and kept in sight, and the checks' findings. Both hold
// elements only for the rows in sight; build draws them again for new shots.
import { data } from './page_data.js';
import { element } from './dom.js';
import { timeText } from './film.js';
import { makeVirtualList } from './virtual_list.js';
import { cameraColour, cameraName, lookName } from './names.js';

const RowHeight = 24;
const Columns = ['Shot', 'Start', 'Length', 'Camera', 'Looks at'];

// The shots flagged by a check, the findings as rows, the current shot, where a pick goes.
const state = { flagged: new Set(), checks: [], current: -1, seek: () => {} };

function makeShotRow() {
    const row = element('div', { class: 'shot-row', role: 'row' });
    for (let c = 0; c < Columns.length; ++c)
        row.append(element('span', { role: 'gridcell' }));
    row.children[3].prepend(element('span', { class: 'swatch', 'aria-hidden': 'true' }));
    row.children[3].append(document.createTextNode(''));
    return row;
}

function fillShotRow(row, i) {
    const shot = data.shots[i];
    const cells = row.children;
    cells[0].textContent = String(i + 1) + (state.flagged.has(i) ? ' \u26a0' : '');
    cells[1].textContent = shot.time;
    cells[2].textContent = shot.length.toFixed(2) + ' s';
    cells[3].firstChild.style.background = cameraColour(shot.camera);
    cells[3].lastChild.textContent = cameraName(shot.camera);
    cells[4].textContent = lookName(shot);
    row.title = shot.lines || 'the CAM file\u2019s header lines';
    row.classList.toggle('current', i === state.current);
    row.classList.toggle('flagged', state.flagged.has(i));
    row.classList.toggle('changed', Boolean(shot.changed));
    row.setAttribute('aria-selected', i === state.current ? 'true' : 'false');
}

function makeCheckRow() {
    return element('div', { class: 'check-row', role: 'row' }, element('span', { role: 'gridcell' }));
}

function fillCheckRow(row, i) {
    const check = state.checks[i];
    row.firstChild.textContent = check.text;
    row.title = check.text;
    row.classList.toggle('shot-check', check.time !== null);
    row.classList.toggle('warning', check.kind === 'warning');
}

const shotList = makeVirtualList({
    id: 'shots', className: 'shot-list', label: 'Shots', rowHeight: RowHeight,
    head: element('div', { class: 'shot-row shot-head', role: 'row' },
        ...Columns.map((name) => element('span', { role: 'columnheader' }, name))),
    makeRow: makeShotRow, fill: fillShotRow,
    pick: (i) => state.seek(data.shots[i].start),
});
const checkList = makeVirtualList({
    id: 'checks', className: 'check-list', label: 'Checks', rowHeight: RowHeight,
    makeRow: makeCheckRow, fill: fillCheckRow,
    pick: (i) => { if (state.checks[i].time !== null) state.seek(state.checks[i].time); },
});

// The rows and the findings, made again for new shots; seek(t) when one is picked by a
// click or Enter. A shot marked changed is new since the shots before.
function build(seek) {
    state.seek = seek;
    // The line that counts the rest of a kind has no shot and no time.
    state.flagged = new Set(data.shotChecks.filter((check) => check.shot !== null).map((check) => check.shot));
    // Every finding warns.
    state.checks = data.shotChecks.map((check) => (check.shot === null
        ? { text: check.text, time: null, kind: 'warning' }
        : { text: timeText(check.time) + ': ' + check.text, time: check.time, kind: 'warning' }))
        .concat(data.areaChecks.map((text) => ({ text, time: null, kind: 'warning' })));
    if (!state.checks.length)
        state.checks.push({ text: 'No findings.', time: null });
    state.current = Math.min(state.current, data.shots.length - 1);
    shotList.show(data.shots.length);
    checkList.show(state.checks.length);
}

function markCurrent(shotIndex) {
    if (shotIndex === state.current)
        return;
    state.current = shotIndex;
    shotList.redraw();
    shotList.reveal(shotIndex, true);
}

const box = shotList.box;
const checkListBox = checkList.box;

export { box, checkListBox as checkList, build, markCurrent };

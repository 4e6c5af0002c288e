// The studio: the LS file and the area file opened into the page, the area file edited in the
// views, the list or its text, and every edit cut again by lensmap.wasm's record run, whose
// script, film, shots, checks and area rows the page then shows. The last good script stays
// on show, marked as not current, while the run ends in an error.
import { data, replaceData } from '../shared/page_data.js';
import * as T from './studio_text.js';
import * as R from './studio_record.js';
import * as A from './studio_areas.js';
import * as edit from './studio_edit.js';
import * as files from './studio_files.js';
import * as cuts from './studio_cuts.js';
import { switchRow, switchArguments, applySwitches, onSwitchChange } from './studio_switches.js';
import { makeVirtualList } from '../shared/virtual_list.js';
import * as film from '../shared/film.js';
import { element } from '../shared/dom.js';
import { cameraName, lookName } from '../shared/names.js';
import * as planView from '../shared/plan_view.js';
import { drawViewNow } from '../shared/plan_drawing.js';
import * as eye from '../shared/eye_view.js';
import * as timeline from '../shared/timeline.js';
import * as shotList from '../shared/shot_list.js';
import * as player from '../shared/player.js';

const state = {
    lsName: data.lsName || '', areaName: data.areaName || '',
    demo: false, opened: null, openedHash: '', lines: null, history: null, selected: -1,
    // The rows of the last run and the text they were read from; the area rows among them.
    rows: null, rowsText: null, areaRows: new Int32Array(0), gutterRows: -1,
    runs: 0, lastShots: null, cam: null, camRefused: '', dragEnded: null, other: null,
};

const topView = planView.makeView(element('canvas', { id: 'top-canvas' }), [0, 1]);
const sideView = planView.makeView(element('canvas', { id: 'side-canvas' }), [planView.longerAxis(), 2]);
const views = [topView, sideView];
const now = element('div', { id: 'now' });
const fileInput = element('input', { id: 'open-files', type: 'file', multiple: '', accept: '.ls,.zdf,.txt' });
const openNote = element('p', { id: 'open-note' });
const playButton = element('button', { id: 'play', type: 'button' }, 'Play');
const fitButton = element('button', { id: 'fit', type: 'button', title: 'Show everything' }, 'Fit');
const snapBox = element('input', { id: 'snap', type: 'checkbox', checked: '' });
const axisSelect = element('select', { id: 'side-axis' },
    element('option', { value: '0' }, 'x against z'), element('option', { value: '1' }, 'y against z'));
axisSelect.value = String(sideView.axes[0]);
const areaList = makeVirtualList({
    id: 'area-list', className: 'area-list', label: 'Areas', rowHeight: 20,
    makeRow: () => element('div', { class: 'area-row', role: 'row' }, element('span', { class: 'swatch' }), document.createTextNode('')),
    fill: fillAreaRow, pick: (i) => select(state.areaRows[i]),
});
const numbers = element('div', { id: 'numbers' });
const gutter = element('pre', { id: 'gutter' });
const textBox = element('textarea', { id: 'area-text', spellcheck: 'false', wrap: 'off' });
const errorBox = element('div', { id: 'error', role: 'alert' });
const runNote = element('p', { id: 'run-note' });
const storedNote = element('p', { id: 'stored-note' });
const otherButton = element('button', { id: 'apply-kept', type: 'button', hidden: '' }, 'Apply the kept edits');
const discardButton = element('button', { id: 'discard', type: 'button', hidden: '' }, 'Discard edits');
const saveAreaButton = element('button', { id: 'save-zdf', type: 'button', disabled: '' }, 'Save area file');
const saveCamButton = element('button', { id: 'save-cam', type: 'button', disabled: '' }, 'Save CAM file');
const button = (id, text, act) => {
    const made = element('button', { id, type: 'button' }, text);
    made.addEventListener('click', act);
    return made;
};

function buildPage() {
    document.body.append(
        element('header', {},
            element('h1', {}, 'Lensmith Studio'),
            element('label', { class: 'open' }, 'Open the LS file and the area file: ', fileInput),
            openNote),
        element('main', { class: 'studio' },
            element('section', { id: 'views' },
                element('div', { class: 'view', id: 'top-view' },
                    element('div', { class: 'view-head' }, element('span', {}, 'From above: x right, y up'),
                        element('label', {}, snapBox, 'Snap to 8'), fitButton),
                    topView.canvas),
                element('div', { class: 'view', id: 'side-view' },
                    element('div', { class: 'view-head' }, element('span', {}, 'From the side:'), axisSelect),
                    sideView.canvas)),
            element('section', { id: 'editor' },
                element('div', { class: 'tools' },
                    button('add-box', 'Add box', () => addLine('box')), button('add-sphere', 'Add sphere', () => addLine('sphere')),
                    button('add-stay', 'Add P line', () => addLine('stay')), button('duplicate', 'Duplicate', () => lineEdit((l, i) => T.duplicateLine(l, i), 1)),
                    button('delete', 'Delete', () => lineEdit((l, i) => T.deleteLine(l, i), null)),
                    button('move-up', 'Up', () => moveSelected(true)), button('move-down', 'Down', () => moveSelected(false))),
                areaList.box, numbers, switchRow(),
                element('div', { id: 'text-pane' }, gutter, textBox),
                errorBox,
                element('div', { class: 'tools' }, saveAreaButton, saveCamButton, discardButton),
                storedNote, otherButton, runNote),
            element('aside', {},
                element('div', { id: 'eye' }, element('div', { class: 'view-head' }, 'Camera\u2019s eye'), eye.canvas, eye.note),
                now),
            element('section', { id: 'player' }, element('div', { class: 'controls' }, playButton), timeline.canvas),
            element('section', { id: 'lists' },
                element('div', {}, element('h2', {}, 'Shots'), shotList.box),
                element('div', {}, element('h2', {}, 'Checks'), shotList.checkList))));
    shotList.build(player.seek);
    openNote.textContent = state.lsName
        ? 'Open ' + state.lsName + ' and ' + state.areaName + ' to edit them here.'
        : 'Or drop both files anywhere on the page.';
}

// The moment at time t, with the selected area's handles over the views.
function drawMoment(t) {
    const shots = data.shots;
    const shotIndex = film.shotAt(shots, t);
    const shot = shots[shotIndex];
    const position = film.positionAt(data.path, t) || [0, 0, 0];
    const flight = film.flightAt(data.flights, t);
    const target = film.targetAt(data, shot, t);
    now.dataset.time = film.timeText(t);
    now.dataset.shot = String(shotIndex + 1);
    now.dataset.camera = shot.cameraText;
    now.textContent = film.timeText(t) + ' s \u2014 shot ' + (shotIndex + 1) + ' of ' + shots.length + ', ' +
        cameraName(shot.camera) + ', looking at ' + lookName(shot);
    shotList.markCurrent(shotIndex);
    const selected = selectedArea();
    for (const view of views) {
        drawViewNow(view, t, shot, position, flight, target);
        if (selected)
            edit.drawSelection(view, selected);
        showHandles(view, selected);
    }
    eye.draw(shot, position, flight, target);
    timeline.draw(t);
}

// Where the selected area's handles are, in the page's own coordinates, for whatever
// drives the page without seeing it.
function showHandles(view, area) {
    const rect = view.canvas.getBoundingClientRect();
    const ratio = view.canvas.width / Math.max(view.canvas.clientWidth, 1);
    const handles = area ? edit.handlesOf(view, area).map((handle) => ({
        kind: handle.kind, x: rect.left + handle.place[0] / ratio, y: rect.top + handle.place[1] / ratio,
    })) : [];
    view.canvas.dataset.handles = JSON.stringify(handles);
}

// The area file changed: the text follows, and a new cut is asked for, whose record the
// list, the numbers and the line numbers then follow. record: a step of its own for undo;
// from: the part that made the edit; line: the one row an edit changed, when only one did.
function setLines(lines, how = {}) {
    const before = state.lines;
    state.lines = lines;
    if (how.record)
        T.record(state.history, snapshot());
    if (how.from !== 'text')
        showText(before, lines, how.line);
    const text = T.joinLines(lines);
    files.store(state, text, switchArguments());
    discardButton.hidden = text === state.opened && !switchArguments().length;
    saveAreaButton.disabled = false;
    askForCut(text, how.expect);
}

// The text box shows the new rows: only the changed one is replaced where one row changed.
function showText(before, lines, line) {
    if (line === undefined || !before || before.length !== lines.length) {
        textBox.value = T.shownText(lines);
        return;
    }
    let at = 0;
    for (let k = 0; k < line; ++k)
        at += T.shownBytes(before[k].text).length + 1;
    const old = T.shownBytes(before[line].text);
    textBox.setRangeText(T.shownBytes(lines[line].text), at, at + old.length, 'preserve');
}

// The line numbers, and lensmith's error line marked at its true row.
function markLine(row) {
    const count = state.lines.length;
    if (state.gutterRows !== count) {
        state.gutterRows = count;
        state.gutterText = Array.from({ length: count }, (_, k) => String(k + 1)).join('\n') + '\n';
    }
    if (row === null || row >= count) {
        gutter.replaceChildren(state.gutterText);
        return;
    }
    const lines = state.gutterText.split('\n', row).join('\n').length + (row > 0 ? 1 : 0);
    const next = state.gutterText.indexOf('\n', lines) + 1;
    gutter.replaceChildren(state.gutterText.slice(0, lines),
        element('span', { class: 'error-line', 'data-line': String(row + 1) }, state.gutterText.slice(lines, next)),
        state.gutterText.slice(next));
}

// Whether the rows of the last run are those of the text on show, so that their spans are
// the text's bytes.
function rowsCurrent() {
    return state.rows !== null && state.rowsText === T.joinLines(state.lines);
}

function selectedArea() {
    if (state.selected < 0 || !state.rows || state.selected >= state.rows.count || !R.isArea(R.rowKind(state.rows, state.selected)))
        return null;
    return A.areaOf(state.rows, state.selected);
}

// The areas whose handles a press may grab: the selected one, and for each P row the first
// area that takes its points, whose stay and view points any press may move.
function handleAreas() {
    const found = [];
    const selected = selectedArea();
    if (selected)
        found.push(selected);
    const seen = new Set();
    for (const r of state.areaRows) {
        const stay = R.stayRow(state.rows, r);
        if (stay >= 0 && !seen.has(stay)) {
            seen.add(stay);
            if (r !== state.selected)
                found.push(A.areaOf(state.rows, r));
        }
    }
    return found;
}

function fillAreaRow(row, i) {
    const r = state.areaRows[i];
    row.dataset.row = String(r);
    row.classList.toggle('selected', r === state.selected);
    const drawn = data.areas[i];
    row.firstChild.style.background = drawn && drawn.line === r + 1 && drawn.camera >= 0 ? data.cameras[drawn.camera].colour : '#8c8c8c';
    const line = state.rowsLines[r];
    row.lastChild.textContent = 'line ' + (r + 1) + ': ' + (line ? T.shownBytes(line.text) : '');
}

function showAreaList() {
    areaList.show(state.areaRows.length);
}

// The selected area's numbers as written, each typed exactly; a number the reader would not
// take is refused with lensmith's own error line.
function showNumbers() {
    const area = selectedArea();
    if (!area || !state.rowsLines) {
        numbers.replaceChildren();
        return;
    }
    const rows = state.rows;
    const lines = state.rowsLines;
    const parts = [];
    const fields = (r, names) => {
        const texts = A.numberTexts(lines, rows, r);
        names.forEach((name, slot) => {
            if (name === null)
                return;
            const input = element('input', { 'data-name': name, size: '7', value: texts[slot] || '' });
            input.addEventListener('change', () => typedNumber(input, r, slot));
            parts.push(element('label', {}, name, input));
        });
    };
    const triple = (name) => ['x', 'y', 'z'].map((axis) => name + ' ' + axis);
    if (area.kind === 'box')
        fields(area.index, [...triple('first'), ...triple('second')]);
    else
        fields(area.index, [...triple('centre'), 'radius']);
    if (area.stayIndex >= 0)
        fields(area.stayIndex, [...triple('stay'), ...triple('view')]);
    numbers.replaceChildren(...parts);
}

// A number typed in a field: the reader reads it alone first; one it takes is written into
// its span exactly as typed.
async function typedNumber(input, r, slot) {
    const typed = input.value;
    const lines = state.lines;
    const rows = state.rows;
    input.removeAttribute('aria-invalid');
    input.title = '';
    const why = await refusal(typed);
    if (why) {
        input.setAttribute('aria-invalid', 'true');
        input.title = why;
        numbers.dataset.refused = why;
        return;
    }
    delete numbers.dataset.refused;
    if (state.lines !== lines || state.rows !== rows || !rowsCurrent())
        return;
    const texts = [];
    texts[slot] = T.typedBytes(typed);
    setLines(A.writeNumbers(lines, rows, r, texts), { record: true, line: r });
}

// Why the reader would not take a typed number, or '' when it would: the module reads it as
// the first number of a P line's stay point. Blanks, commas, parentheses and line ends part
// the words and numbers of a row, so no number holds them.
async function refusal(typed) {
    if (typed === '' || /[ ,()\r\n\x1a]/.test(typed))
        return 'a number is one word, without blanks, commas or parentheses';
    const bytes = T.typedBytes(typed);
    const ran = await files.probe(T.textToBytes('P (' + bytes + ',0,0)\r\n'));
    const record = ran.record ? R.readRecord(ran.record) : null;
    if (!record || record.rows.count < 1 || R.rowFailed(record.rows, 0))
        return errorLineOf(ran) || 'the reader does not take it';
    const [from, to] = R.span(record.rows, 0, 2);
    if (from !== 3 || to !== 3 + bytes.length)
        return 'the reader takes only part of it as a number';
    return '';
}

function select(index) {
    state.selected = index;
    areaList.redraw();
    showNumbers();
    player.show();
}

// New lines go after the selected area, or at the end; a P line goes before it, so that
// the area gets a camera of its own.
function addLine(kind) {
    if (!state.lines)
        return;
    const centre = topView.centre.map((v) => edit.snapped(v, true));
    const z = edit.snapped(sideView.centre[1], true);
    const triple = (point) => '(' + point.map(A.draggedText).join(',') + ')';
    const texts = {
        box: 'C ' + triple([centre[0] - 64, centre[1] - 64, z - 64]) + ' ' + triple([centre[0] + 64, centre[1] + 64, z + 64]),
        sphere: 'O ' + triple([centre[0], centre[1], z]) + ' 64',
        stay: 'P ' + triple([centre[0], centre[1], z + 64]) + ' V ' + triple([centre[0], centre[1] + 64, z]),
    };
    const at = state.selected < 0 ? state.lines.length : state.selected + (kind === 'stay' ? 0 : 1);
    const lines = T.insertLines(state.lines, at, [texts[kind]]);
    state.selected = Math.min(at, lines.length - 2);
    if (kind === 'stay')
        state.selected += 1;
    setLines(lines, { record: true });
}

function lineEdit(change, selectAfter) {
    if (state.selected < 0)
        return;
    const lines = change(state.lines, state.selected);
    state.selected = selectAfter === null ? -1 : state.selected + selectAfter;
    setLines(lines, { record: true });
}

// A row moves past the next area or P row above or below it, as the record reads them.
function moveSelected(up) {
    if (state.selected < 0 || !rowsCurrent())
        return;
    const step = up ? -1 : 1;
    let other = state.selected + step;
    const moves = (r) => R.isArea(R.rowKind(state.rows, r)) || R.rowKind(state.rows, r) === R.RowKind.Stay;
    while (other >= 0 && other < state.rows.count && other < state.lines.length && !moves(other))
        other += step;
    if (other < 0 || other >= state.rows.count || other >= state.lines.length)
        return;
    const lines = T.moveLine(state.lines, state.selected, other);
    state.selected = other;
    setLines(lines, { record: true });
}

// What undo goes back to: the text, the selection and the switches.
function snapshot() {
    return { text: T.joinLines(state.lines), selected: state.selected, switches: switchArguments() };
}

function undoOrRedo(back) {
    const step = back ? T.undo(state.history) : T.redo(state.history);
    if (!step)
        return;
    state.selected = step.selected;
    applySwitches(step.switches);
    setLines(T.splitLines(step.text));
}

// expect: the values an edit wrote, by row and slot, which the run reads back.
function askForCut(text = T.joinLines(state.lines), expect = null) {
    if (!state.demo || !files.ready() || state.lines === null)
        return;
    cuts.ask({ text, area: T.textToBytes(text), args: switchArguments(), expect, asked: performance.now() });
}

// The time from the edit to its script drawn on the page, and from the end of a drag to the
// script of its last move, for the benchmark.
function noteTimes(wanted) {
    const shown = performance.now();
    runNote.dataset.ms = (shown - wanted.asked).toFixed(1);
    if (state.dragEnded !== null && cuts.isLatest(wanted)) {
        runNote.dataset.dragMs = (shown - state.dragEnded).toFixed(1);
        state.dragEnded = null;
    }
    return shown - wanted.asked;
}

// lensmith's error line in what the run wrote.
function errorLineOf(ran) {
    const consoleText = T.bytesToText(ran.console) + T.bytesToText(ran.errors);
    return consoleText.split('\r\n').find((line) => line.startsWith('Error: ') || line.startsWith('Runtime error ')) || '';
}

function showRun(wanted, ran) {
    state.runs += 1;
    runNote.dataset.runs = String(state.runs);
    runNote.dataset.status = String(ran.status);
    runNote.dataset.moduleMs = ran.ms.toFixed(1);
    const record = ran.record ? R.readRecord(ran.record) : null;
    // The list, the numbers and the line numbers follow the text that was run.
    if (record) {
        state.rows = record.rows;
        state.rowsText = wanted.text;
        state.rowsLines = wanted.text === T.joinLines(state.lines) ? state.lines : T.splitLines(wanted.text);
        state.areaRows = A.areaRows(record.rows);
    }
    const errorLine = errorLineOf(ran);
    if (ran.status !== 0 || !record || !record.data) {
        noteTimes(wanted);
        const row = record && record.run.areaErrorRow > 0 ? record.run.areaErrorRow - 1 : null;
        // The row's last span is the word the reader failed on.
        const spans = row !== null ? R.spanCount(record.rows, row) : 0;
        const column = spans > 0 ? R.span(record.rows, row, spans - 1)[0] + 1 : 1;
        errorBox.replaceChildren(element('strong', {}, errorLine || 'lensmap.wasm ended with status ' + ran.status),
            row !== null ? element('span', {}, ' \u2014 line ' + (row + 1) + ', column ' + column) : '');
        errorBox.dataset.line = row !== null ? String(row + 1) : '';
        markLine(row);
        if (row !== null && document.activeElement !== textBox)
            selectInText(row, column);
        showAreaList();
        showNumbers();
        state.camRefused = 'the last run ended in an error, so there is no CAM file to save: ' + (errorLine || 'status ' + ran.status);
        saveCamButton.disabled = true;
        saveCamButton.title = state.camRefused;
        document.body.dataset.current = 'no';
        runNote.textContent = state.cam ? 'The last good script stays on show; it is not that of the text as it is now.' : 'There is no script to show yet.';
        return;
    }
    errorBox.replaceChildren();
    errorBox.dataset.line = '';
    markLine(null);
    state.cam = ran.cam;
    state.camRefused = '';
    saveCamButton.disabled = false;
    saveCamButton.title = '';
    document.body.dataset.current = 'yes';
    const next = record.data;
    const changed = changedShots(state.lastShots, next.shots);
    next.shots.forEach((shot, i) => { shot.changed = changed[i]; });
    state.lastShots = next.shots;
    const first = data.cameras.length === 0 && data.path.t.length === 0;
    replaceData(next);
    refreshFilm(first);
    showAreaList();
    showNumbers();
    const took = noteTimes(wanted);
    runNote.textContent = 'Cut in ' + Math.round(took) + ' ms (lensmap.wasm ' + Math.round(ran.ms) + ' ms): ' + (next.shots.length - 1) + ' cuts, ' + changed.filter(Boolean).length + ' changed.' + readBack(wanted, record.rows);
}

// Where a dragged number reads as another value than the one dragged, says so.
function readBack(wanted, rows) {
    if (!wanted.expect)
        return '';
    const { row, values } = wanted.expect;
    const read = row < rows.count ? R.rowValues(rows, row) : null;
    const off = read ? values.findIndex((v, slot) => v !== undefined && read[slot] !== v) : -1;
    return off >= 0 ? ' Line ' + (row + 1) + ' reads ' + read[off] + ' where ' + values[off] + ' was dragged.' : '';
}

// The shots of the new film that the last one did not have, by their start, camera and
// target.
function changedShots(before, after) {
    const key = (shot) => shot.time + '|' + shot.cameraText + '|' + shot.look;
    const old = new Set((before || []).map(key));
    return after.map((shot) => before !== null && !old.has(key(shot)));
}

function selectInText(index, column) {
    if (index >= state.lines.length)
        return;
    let at = 0;
    for (let k = 0; k < index; ++k)
        at += T.shownBytes(state.lines[k].text).length + 1;
    textBox.setSelectionRange(at + column - 1, at + T.shownBytes(state.lines[index].text).length);
}

// The film's parts drawn again from the new data; the views keep their zoom unless this is
// the first film.
function refreshFilm(fit) {
    if (fit) {
        views.forEach(planView.fit);
        planView.setAxes(sideView, [planView.longerAxis(), 2]);
        axisSelect.value = String(sideView.axes[0]);
        planView.fit(sideView);
    }
    views.forEach(planView.markChanged);
    timeline.refresh();
    eye.refresh();
    shotList.build(player.seek);
    player.seek(player.clampTime(player.state.time));
}

// Opening: the LS file goes to the worker, the area file into the text, with the edits kept
// for these very bytes; edits kept for other bytes of the same name are offered, not applied.
async function openFiles(list) {
    const opened = await files.open(list, state, (field, name) => { state[field] = name; });
    if (!opened)
        return;
    openNote.textContent = opened.note;
    if (opened.area !== undefined) {
        state.opened = opened.area;
        state.openedHash = opened.hash;
        state.history = T.newHistory({ text: opened.area, selected: -1, switches: switchArguments() });
        state.selected = -1;
        state.rows = null;
        const found = files.restore(state);
        const kept = found.kept;
        state.other = kept ? null : found.other && { ...found.other, key: found.otherKey };
        storedNote.textContent = kept ? 'Your edits of ' + state.areaName + ' were kept in this browser; \u201cDiscard edits\u201d goes back to the file.'
            : state.other ? 'The edits kept for an earlier version of ' + state.areaName + ' were not applied: the file opened as it is on disk.' : '';
        otherButton.hidden = !state.other;
        // Switches set on the page before opening stay; else the kept ones come back.
        if (kept && !switchArguments().length)
            applySwitches(kept.switches);
        setLines(T.splitLines(kept ? kept.area : opened.area), { record: kept !== null });
    }
    if (opened.demo)
        state.demo = true;
    askForCut();
}

// The edits kept for an earlier version of the file, applied in one step, undoably.
function applyOther() {
    const other = state.other;
    if (!other || state.lines === null)
        return;
    state.other = null;
    otherButton.hidden = true;
    files.forget(state, other.key);
    if (!switchArguments().length)
        applySwitches(other.switches || []);
    storedNote.textContent = 'The edits kept for an earlier version of ' + state.areaName + ' are applied; undo takes them back.';
    state.selected = -1;
    setLines(T.splitLines(other.area), { record: true });
}

// A press on a handle drags it; elsewhere it selects the area there and pans the view.
function listenToView(view) {
    const canvas = view.canvas;
    const ratio = () => canvas.width / canvas.clientWidth;
    canvas.addEventListener('wheel', (event) => {
        event.preventDefault();
        const [x, y] = [event.offsetX * ratio(), event.offsetY * ratio()];
        planView.zoomAround(view, x, y, Math.exp(-event.deltaY * 0.0015));
        planView.markChanged(view);
        player.show();
    }, { passive: false });
    let drag = null;
    canvas.addEventListener('pointerdown', (event) => {
        canvas.setPointerCapture(event.pointerId);
        const [x, y] = [event.offsetX * ratio(), event.offsetY * ratio()];
        const grabbed = state.lines && rowsCurrent() ? edit.grab(view, handleAreas(), state.selected, x, y) : null;
        if (grabbed) {
            if (grabbed.area.index !== state.selected)
                select(grabbed.area.index);
            drag = { kind: 'edit', handle: grabbed.handle, lines: state.lines, moved: false };
            return;
        }
        const area = state.lines && rowsCurrent() ? edit.areaAt(view, data.areas, x, y) : null;
        if (area && area.line - 1 !== state.selected)
            select(area.line - 1);
        drag = { kind: 'pan', x: event.clientX, y: event.clientY };
    });
    canvas.addEventListener('pointermove', (event) => {
        if (!drag)
            return;
        if (drag.kind === 'pan') {
            planView.panBy(view, (event.clientX - drag.x) * ratio(), (event.clientY - drag.y) * ratio());
            drag.x = event.clientX;
            drag.y = event.clientY;
            planView.markChanged(view);
            player.show();
            return;
        }
        const [u, v] = planView.toWorld(view, event.offsetX * ratio(), event.offsetY * ratio());
        const lines = drag.handle.edit(drag.lines, u, v, snapBox.checked);
        if (lines.text === state.lines[lines.line].text)
            return;
        drag.moved = true;
        setLines(lines.lines, { line: lines.line, expect: lines.expect });
    });
    const end = () => {
        if (drag && drag.kind === 'edit' && drag.moved) {
            T.record(state.history, snapshot());
            state.dragEnded = performance.now();
            cuts.dragEnded();
        }
        drag = null;
    };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
}

function listen() {
    player.onMoment(drawMoment);
    player.onPlaying((playing) => { playButton.textContent = playing ? 'Pause' : 'Play'; });
    views.forEach(listenToView);
    timeline.listen(player.seek);
    playButton.addEventListener('click', () => player.setPlaying(!player.state.playing));
    fitButton.addEventListener('click', () => { views.forEach(planView.fit); player.show(); });
    axisSelect.addEventListener('change', () => {
        planView.setAxes(sideView, [Number(axisSelect.value), 2]);
        planView.fit(sideView);
        player.show();
    });
    fileInput.addEventListener('change', () => openFiles([...fileInput.files]));
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
        event.preventDefault();
        openFiles([...event.dataTransfer.files]);
    });
    textBox.addEventListener('input', () => {
        if (state.lines)
            setLines(T.fromEditedText(state.lines, textBox.value), { record: true, from: 'text' });
    });
    textBox.addEventListener('scroll', () => { gutter.scrollTop = textBox.scrollTop; });
    const switchChanged = () => {
        if (!state.lines)
            return;
        T.record(state.history, snapshot());
        files.store(state, T.joinLines(state.lines), switchArguments());
        discardButton.hidden = T.joinLines(state.lines) === state.opened && !switchArguments().length;
        askForCut();
    };
    onSwitchChange(switchChanged);
    discardButton.addEventListener('click', () => {
        files.forget(state);
        storedNote.textContent = '';
        state.selected = -1;
        applySwitches([]);
        setLines(T.splitLines(state.opened), { record: true });
    });
    otherButton.addEventListener('click', applyOther);
    saveAreaButton.addEventListener('click', () => files.download(state.areaName || 'areas.zdf', T.textToBytes(T.joinLines(state.lines))));
    saveCamButton.addEventListener('click', () => {
        if (state.camRefused) {
            runNote.textContent = 'Save CAM file refused: ' + state.camRefused;
            return;
        }
        if (state.cam)
            files.download(files.camName(state), state.cam);
    });
    document.addEventListener('keydown', (event) => {
        const key = event.key.toLowerCase();
        if ((event.ctrlKey || event.metaKey) && (key === 'z' || key === 'y') && state.history) {
            event.preventDefault();
            undoOrRedo(key === 'z' && !event.shiftKey);
        }
    });
    window.addEventListener('resize', () => { views.forEach(planView.resize); timeline.resize(); player.show(); });
}

buildPage();
views.forEach(planView.resize);
timeline.resize();
listen();
player.show();
files.startWorker();
cuts.start(showRun, () => [state.lsName, state.areaName]);

export { state, views, openFiles };

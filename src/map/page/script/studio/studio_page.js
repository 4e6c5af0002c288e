// The studio: the LS file and the area file opened into the page, the area file edited in the
// views, the list or its text, by pointer or by keys, and every edit cut again by lensmap.wasm's
// record run, whose script, film, shots, checks and area rows the page then shows. The last
// good script stays on show, marked as not current, while the run ends in an error.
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
import * as U from './studio_undo.js';
import { tidyLine } from './studio_error_text.js';
import * as layout from './studio_layout.js';
import { makeProgress } from './studio_progress.js';
import { makeLegend } from '../shared/legend.js';

const Speeds = [0.25, 0.5, 1, 2, 4, 8];
// The views open with this share of their room on the level, the rest around it for the
// cameras placed outside it.
const FitShare = 0.5;

const state = {
    lsName: data.lsName || '', areaName: data.areaName || '',
    demo: false, opened: null, openedHash: '', lines: null, history: null, selected: -1,
    // The rows of the last run and the text they were read from; the area rows among them.
    rows: null, rowsText: null, areaRows: new Int32Array(0), gutterRows: -1,
    runs: 0, lastShots: null, cam: null, camRefused: '', dragEnded: null, other: null,
    // The switches as the files were opened, which Discard edits sets back; the handle the
    // keys move (an index into the selected area's handles) and the one under the pointer.
    openedSwitches: [], picked: -1, hover: null,
    // The nudges pressed that wait for the rows of the text on show.
    nudges: [],
};

const viewKeys = '; \u2191 \u2193 select an area, \u2190 \u2192 pick a handle, Shift and an arrow move it by the grid step';
const topView = planView.makeView(element('canvas', { id: 'top-canvas', tabindex: '0', role: 'application',
    'aria-label': 'The level from above: the wheel zooms, dragging pans' + viewKeys }), [0, 1]);
const sideView = planView.makeView(element('canvas', { id: 'side-canvas', tabindex: '0', role: 'application',
    'aria-label': 'The level from the side: the wheel zooms, dragging pans' + viewKeys }), [planView.longerAxis(), 2]);
const views = [topView, sideView];
const now = element('div', { id: 'now' });
const fileInput = element('input', { id: 'open-files', type: 'file', multiple: '', accept: '.ls,.zdf,.txt' });
const openNote = element('p', { id: 'open-note' });
const playButton = element('button', { id: 'play', type: 'button', title: 'Play or pause (space bar)' }, 'Play');
const previousButton = element('button', { id: 'previous-cut', type: 'button', title: 'Previous cut (left arrow)' }, '\u25c0 Cut');
const nextButton = element('button', { id: 'next-cut', type: 'button', title: 'Next cut (right arrow)' }, 'Cut \u25b6');
const speedChoices = element('div', { id: 'speed', class: 'choices', role: 'group', 'aria-label': 'Playing speed' },
    ...Speeds.map((speed) => element('button', { type: 'button', 'data-value': String(speed), 'aria-pressed': speed === 1 ? 'true' : 'false' }, speed + '\u00d7')));
const progress = makeProgress(stopWork);
const question = element('div', { id: 'question', role: 'alertdialog', hidden: '' });
const fixEndsButton = element('button', { id: 'fix-line-ends', type: 'button', hidden: '' }, 'Make every line end CR LF');
const selectedTitle = element('h2', { id: 'selected-title' }, 'No area selected');
const fitButton = element('button', { id: 'fit', type: 'button', title: 'Show everything' }, 'Fit');
const snapBox = element('input', { id: 'snap', type: 'checkbox', checked: '' });
const axisSelect = element('select', { id: 'side-axis' },
    element('option', { value: '0' }, 'x against z'), element('option', { value: '1' }, 'y against z'));
axisSelect.value = String(sideView.axes[0]);
const areaList = makeVirtualList({
    id: 'area-list', className: 'area-list', rowHeight: 20,
    label: 'Areas: \u2191 \u2193 select, Delete deletes, Ctrl+D duplicates, Alt+\u2191 Alt+\u2193 move the line',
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
const discardButton = element('button', { id: 'discard', type: 'button', hidden: '', title: 'Go back to the files as opened, switches too' }, 'Discard edits');
const saveAreaButton = element('button', { id: 'save-zdf', type: 'button', disabled: '' }, 'Save area file');
const saveCamButton = element('button', { id: 'save-cam', type: 'button', disabled: '' }, 'Save CAM file');
const button = (id, text, act, title) => {
    const made = element('button', title ? { id, type: 'button', title } : { id, type: 'button' }, text);
    made.addEventListener('click', act);
    return made;
};

function buildPage() {
    const root = document.documentElement;
    layout.load();
    layout.apply(root);
    const resized = () => { resizeViews(); player.show(); };
    const legend = makeLegend();
    legend.append(...[['stay', 'a stay point (drag it; it wins over a corner under it)'], ['viewpoint', 'a view point'],
        ['corner', 'a corner, face, centre or rim of the selected area'], ['picked', 'the handle the arrow keys move']]
        .map(([mark, text]) => element('li', {}, element('span', { class: 'mark ' + mark, 'aria-hidden': 'true' }), text)));
    document.body.append(
        element('header', {},
            element('h1', {}, 'Lensmith Studio'),
            element('label', { class: 'open' }, 'Open the LS file and the area file: ', fileInput),
            openNote, progress.box, question),
        element('main', { class: 'studio' },
            element('section', { id: 'views', 'aria-label': 'Views' },
                element('div', { class: 'view', id: 'top-view' },
                    element('div', { class: 'view-head' }, element('span', {}, 'From above: x right, y up'),
                        element('label', {}, snapBox, 'Snap to 8'), fitButton),
                    topView.canvas),
                layout.makeSplitter(root, 'top', 'The views\u2019 heights', resized),
                element('div', { class: 'view', id: 'side-view' },
                    element('div', { class: 'view-head' }, element('span', {}, 'From the side:'), axisSelect),
                    sideView.canvas)),
            layout.makeSplitter(root, 'panel', 'The width of the panel beside the views', resized),
            element('aside', { id: 'panel' },
                selectedTitle, numbers,
                element('div', { id: 'panel-checks' }, element('h2', {}, 'Checks'), shotList.checkList),
                element('div', { id: 'eye' }, element('div', { class: 'view-head' }, 'Camera\u2019s eye'), eye.canvas, eye.note),
                now,
                element('details', { id: 'legend-box' }, element('summary', {}, 'Legend'), legend)),
            element('section', { id: 'player' }, element('div', { class: 'controls' }, previousButton, playButton, nextButton, speedChoices), timeline.canvas),
            element('section', { id: 'editor' },
                element('div', { id: 'editor-side' },
                    element('div', { class: 'tools' },
                        button('add-box', 'Add box', () => addLine('box')), button('add-sphere', 'Add sphere', () => addLine('sphere')),
                        button('add-stay', 'Add P line', () => addLine('stay')),
                        button('duplicate', 'Duplicate', () => lineEdit((l, i) => T.duplicateLine(l, i), 1), 'Duplicate the selected line (Ctrl+D in the list or a view)'),
                        button('delete', 'Delete', () => lineEdit((l, i) => T.deleteLine(l, i), null), 'Delete the selected line (Delete in the list or a view)'),
                        button('move-up', 'Up', () => moveSelected(true), 'Move the selected line up (Alt+\u2191)'),
                        button('move-down', 'Down', () => moveSelected(false), 'Move the selected line down (Alt+\u2193)')),
                    areaList.box, switchRow(), errorBox, fixEndsButton,
                    element('div', { class: 'tools' }, saveAreaButton, saveCamButton, discardButton),
                    storedNote, otherButton, runNote),
                element('div', { id: 'text-pane' }, gutter, textBox)),
            element('section', { id: 'lists' },
                element('div', {}, element('h2', {}, 'Shots'), shotList.box))));
    shotList.build(player.seek);
    openNote.textContent = state.lsName
        ? 'Open ' + state.lsName + ' and ' + state.areaName + ' to edit them here.'
        : 'Or drop both files anywhere on the page.';
}

// A studio that cannot cut says so, and why, as it opens.
function showCannotCut() {
    const cannot = files.cannotCut();
    if (!cannot)
        return;
    errorBox.replaceChildren(element('strong', {}, cannot));
    document.body.dataset.studio = 'cannot-cut';
}

// The views sized to their places; one whose size changed is fitted again, with room.
function resizeViews() {
    for (const view of views) {
        const before = view.canvas.width + 'x' + view.canvas.height;
        planView.resize(view);
        if (view.canvas.width + 'x' + view.canvas.height !== before)
            planView.zoomAround(view, view.canvas.width / 2, view.canvas.height / 2, FitShare);
    }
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
        const hovered = state.hover && state.hover.view === view ? state.hover.handle : null;
        if (selected || hovered)
            edit.drawSelection(view, selected || null, state.picked, hovered);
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
    view.canvas.dataset.picked = area && state.picked >= 0 && handles[state.picked] ? handles[state.picked].kind : '';
}

// The area file changed: the text follows, and a new cut is asked for, whose record the
// list, the numbers and the line numbers then follow. record: a step of its own for undo;
// from: the part that made the edit; line: the one row an edit changed, when only one did.
function setLines(lines, how = {}) {
    const before = state.lines;
    state.lines = lines;
    if (how.record === 'typing')
        U.recordTyping(state.history, snapshot(), how.typing.kind, how.typing.typed, how.typing.at);
    else if (how.record)
        U.recordEdit(state.history, snapshot());
    if (how.from !== 'text')
        showText(before, lines, how.line);
    const text = T.joinLines(lines);
    files.store(state, text, switchArguments());
    showDiscard();
    fixEndsButton.hidden = true;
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

// Discard edits is there while the text or the switches differ from the files as opened.
function showDiscard() {
    discardButton.hidden = state.lines === null ||
        (T.joinLines(state.lines) === state.opened && switchArguments().join(' ') === state.openedSwitches.join(' '));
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
        selectedTitle.textContent = 'No area selected';
        return;
    }
    selectedTitle.textContent = 'Line ' + area.number + ': ' + (area.kind === 'box' ? 'a box' : 'a sphere') + (area.stayIndex >= 0 ? ', with the P line ' + (area.stayIndex + 1) : '');
    const rows = state.rows;
    const lines = state.rowsLines;
    const parts = [];
    // A point's numbers, or the radius, in a row of their own: name, the row r they are
    // written in, and the slots of its values with the labels of their fields.
    const group = (name, r, slots, labels) => {
        const texts = A.numberTexts(lines, rows, r);
        parts.push(element('div', { class: 'triple' }, element('span', {}, name), ...slots.map((slot, k) => {
            const full = labels[k] ? name + ' ' + labels[k] : name;
            const input = element('input', { 'data-name': full, 'aria-label': full, size: '7', value: texts[slot] || '' });
            input.addEventListener('change', () => typedNumber(input, r, slot));
            return element('label', {}, labels[k], input);
        })));
    };
    const axes = ['x', 'y', 'z'];
    if (area.kind === 'box') {
        group('first', area.index, [0, 1, 2], axes);
        group('second', area.index, [3, 4, 5], axes);
    } else {
        group('centre', area.index, [0, 1, 2], axes);
        group('radius', area.index, [3], ['']);
    }
    if (area.stayIndex >= 0) {
        group('stay', area.stayIndex, [0, 1, 2], axes);
        group('view', area.stayIndex, [3, 4, 5], axes);
    }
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
    if (index !== state.selected)
        state.picked = -1;
    state.selected = index;
    // The selected line kept in sight in the list.
    const at = state.areaRows.indexOf(index);
    if (at >= 0)
        areaList.reveal(at, false);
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
    const step = back ? U.undo(state.history) : U.redo(state.history);
    if (!step)
        return;
    state.selected = step.selected;
    applySwitches(step.switches);
    const before = textBox.value;
    const typing = document.activeElement === textBox;
    setLines(T.splitLines(step.text));
    showCaret(U.changedPlace(before, textBox.value).end, typing);
}

// The caret at the offset in the text, scrolled into sight; focused when the text was.
function showCaret(at, focus) {
    if (focus)
        textBox.focus();
    textBox.setSelectionRange(at, at);
    const row = textBox.value.slice(0, at).split('\n').length - 1;
    const lineHeight = parseFloat(getComputedStyle(textBox).lineHeight) || 17;
    const top = row * lineHeight;
    if (top < textBox.scrollTop || top + lineHeight > textBox.scrollTop + textBox.clientHeight)
        textBox.scrollTop = Math.max(0, top - textBox.clientHeight / 2);
    gutter.scrollTop = textBox.scrollTop;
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
    delete runNote.dataset.stopped;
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
        if (state.nudges.length)
            queueMicrotask(nudgeWaiting);
    }
    const errorLine = errorLineOf(ran);
    if (ran.status !== 0 || !record || !record.data) {
        noteTimes(wanted);
        const row = record && record.run.areaErrorRow > 0 ? record.run.areaErrorRow - 1 : null;
        // The row's last span is the word the reader failed on.
        const spans = row !== null ? R.spanCount(record.rows, row) : 0;
        const column = spans > 0 ? R.span(record.rows, row, spans - 1)[0] + 1 : 1;
        errorBox.replaceChildren(element('strong', {}, errorLine ? tidyLine(T.consoleLineText(errorLine)) : 'lensmap.wasm ended with status ' + ran.status),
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
        runNote.textContent = hasScript() ? 'The last good script stays on show; it is not that of the text as it is now.'
            : 'There is no script to show until lensmith cuts one.';
        // An area file whose lines do not all end in CR LF can be made one that does.
        fixEndsButton.hidden = !state.lines || !state.lines.some((line) => line.end !== '' && line.end !== '\r\n');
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

// Whether a script is on show: one cut here, or the one lensmap wrote into the page.
function hasScript() {
    return state.lastShots !== null || data.shots.length > 1 || data.path.t.length > 0;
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
        views.forEach(fitWithRoom);
        planView.setAxes(sideView, [planView.longerAxis(), 2]);
        axisSelect.value = String(sideView.axes[0]);
        fitWithRoom(sideView);
    }
    views.forEach(planView.markChanged);
    timeline.refresh();
    eye.refresh();
    shotList.build(player.seek);
    player.seek(player.clampTime(player.state.time));
}

function fitWithRoom(view) {
    planView.fit(view);
    planView.zoomAround(view, view.canvas.width / 2, view.canvas.height / 2, FitShare);
}

// Opening: the LS file goes to the worker, the area file into the text, with the edits kept
// for these very bytes; edits kept for other bytes of the same name are offered, not applied.
async function openFiles(list) {
    const opened = await files.open(list, state, (field, name) => { state[field] = name; }, askKind);
    progress.hide();
    if (!opened)
        return;
    openNote.textContent = opened.note;
    if (opened.area !== undefined) {
        state.opened = opened.area;
        state.openedHash = opened.hash;
        state.openedSwitches = switchArguments();
        state.history = T.newHistory({ text: opened.area, selected: -1, switches: switchArguments() });
        state.selected = -1;
        state.picked = -1;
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

// What a file is whose name does not tell: the user answers 'ls', 'area', or null to
// leave it out.
function askKind(file) {
    return new Promise((resolve) => {
        const answer = (kind) => () => {
            question.hidden = true;
            question.replaceChildren();
            resolve(kind);
        };
        question.replaceChildren(
            element('span', {}, 'What is ' + tidyLine(file.name) + '? Its name ends in neither .ls nor .zdf. '),
            button('answer-ls', 'The LS file', answer('ls')), button('answer-area', 'The area file', answer('area')),
            button('answer-none', 'Neither: leave it', answer(null)));
        question.hidden = false;
        question.querySelector('#answer-ls').focus();
    });
}

// The stop button, or Escape: the opening of the LS file, or the cuts that run.
function stopWork() {
    if (progress.kind() === 'opening') {
        files.stop('main');
    } else if (cuts.stopAll()) {
        runNote.textContent = 'Stopped: the script on show is not that of the latest edit.';
        runNote.dataset.stopped = 'yes';
    }
    progress.hide();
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
    let hoverAt = null;
    canvas.addEventListener('pointerdown', (event) => {
        canvas.setPointerCapture(event.pointerId);
        const [x, y] = [event.offsetX * ratio(), event.offsetY * ratio()];
        const grabbed = state.lines && rowsCurrent() ? edit.grab(view, handleAreas(), state.selected, x, y) : null;
        if (grabbed) {
            if (grabbed.area.index !== state.selected)
                select(grabbed.area.index);
            canvas.dataset.dragged = grabbed.handle.kind;
            drag = { kind: 'edit', handle: grabbed.handle, lines: state.lines, moved: false, x, y };
            return;
        }
        const area = state.lines && rowsCurrent() ? edit.areaAt(view, data.areas, x, y) : null;
        if (area && area.line - 1 !== state.selected)
            select(area.line - 1);
        drag = { kind: 'pan', x: event.clientX, y: event.clientY };
    });
    canvas.addEventListener('pointermove', (event) => {
        if (!drag) {
            // The handle under the pointer is found once a frame, however fast it moves.
            const waiting = hoverAt !== null;
            hoverAt = [event.offsetX * ratio(), event.offsetY * ratio()];
            if (!waiting)
                requestAnimationFrame(() => {
                    showHover(view, ...hoverAt);
                    hoverAt = null;
                });
            return;
        }
        if (drag.kind === 'pan') {
            planView.panBy(view, (event.clientX - drag.x) * ratio(), (event.clientY - drag.y) * ratio());
            drag.x = event.clientX;
            drag.y = event.clientY;
            planView.markChanged(view);
            player.show();
            return;
        }
        const [x, y] = [event.offsetX * ratio(), event.offsetY * ratio()];
        const [u, v] = planView.toWorld(view, x, y);
        // A coordinate changes once the pointer has moved along its axis.
        drag.along = [(drag.along && drag.along[0]) || x !== drag.x, (drag.along && drag.along[1]) || y !== drag.y];
        const lines = drag.handle.edit(drag.lines, u, v, snapBox.checked, drag.along);
        if (lines.text === state.lines[lines.line].text)
            return;
        drag.moved = true;
        setLines(lines.lines, { line: lines.line, expect: lines.expect });
    });
    const end = () => {
        if (drag && drag.kind === 'edit' && drag.moved) {
            U.recordEdit(state.history, snapshot());
            state.dragEnded = performance.now();
            cuts.dragEnded();
        }
        drag = null;
    };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
    canvas.addEventListener('pointerleave', () => {
        if (state.hover && state.hover.view === view) {
            state.hover = null;
            canvas.dataset.hover = '';
            player.show();
        }
    });
    canvas.addEventListener('keydown', (event) => viewKey(view, event));
}

// The handle a press would grab, shown larger before the press.
function showHover(view, x, y) {
    const grabbed = state.lines && rowsCurrent() ? edit.grab(view, handleAreas(), state.selected, x, y) : null;
    const before = state.hover ? state.hover.handle : null;
    state.hover = grabbed ? { view, handle: grabbed.handle } : null;
    view.canvas.dataset.hover = grabbed ? grabbed.handle.kind : '';
    view.canvas.style.cursor = grabbed ? 'move' : '';
    const same = before && grabbed && before.kind === grabbed.handle.kind && before.place[0] === grabbed.handle.place[0] && before.place[1] === grabbed.handle.place[1];
    if (!same && (before || grabbed))
        player.show();
}

// The nudges pressed, one at a time: each moves the picked handle of the selected area as
// the rows of the text on show have it, so one pressed while a cut runs waits for its rows.
function nudgeWaiting() {
    const area = rowsCurrent() ? selectedArea() : null;
    if (!area) {
        if (!state.rows || state.selected < 0)
            state.nudges = [];
        return;
    }
    const { view, move } = state.nudges.shift();
    const handles = edit.handlesOf(view, area);
    state.picked = state.picked >= 0 && state.picked < handles.length ? state.picked : 0;
    const made = edit.nudge(state.lines, handles[state.picked], move[0], move[1], snapBox.checked);
    setLines(made.lines, { record: true, line: made.line, expect: made.expect });
}

// The keys of the list and of the views: the arrows select the previous or next area,
// Delete deletes it, Ctrl+D duplicates it, Alt and an arrow move its line.
function lineKey(event) {
    if (event.altKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
        moveSelected(event.key === 'ArrowUp');
    } else if (event.key === 'Delete') {
        lineEdit((l, i) => T.deleteLine(l, i), null);
    } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'd') {
        lineEdit((l, i) => T.duplicateLine(l, i), 1);
    } else if (!event.ctrlKey && !event.metaKey && !event.shiftKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown' || event.key === 'Home' || event.key === 'End')) {
        selectNear(event.key);
    } else {
        return false;
    }
    event.preventDefault();
    event.stopPropagation();
    return true;
}

// The area before or after the selected one in the list, or its first or last, selected;
// the list's row of it takes the focus when the list has it.
function selectNear(key) {
    const areas = state.areaRows;
    if (!areas.length)
        return;
    const at = areas.indexOf(state.selected);
    const next = key === 'Home' ? 0 : key === 'End' ? areas.length - 1
        : at < 0 ? (key === 'ArrowUp' ? areas.length - 1 : 0)
            : Math.min(Math.max(at + (key === 'ArrowUp' ? -1 : 1), 0), areas.length - 1);
    select(areas[next]);
    if (areaList.box.contains(document.activeElement))
        areaList.focus(next);
}

// In a view, besides the keys of the list: the left and right arrows pick the selected
// area's previous or next handle, and Shift with an arrow moves the picked handle by the
// grid step along the view's axes.
function viewKey(view, event) {
    const area = selectedArea();
    const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
    if (event.shiftKey && arrows[event.key] && area && !event.ctrlKey && !event.altKey && !event.metaKey) {
        state.nudges.push({ view, move: arrows[event.key] });
        nudgeWaiting();
    } else if ((event.key === 'ArrowLeft' || event.key === 'ArrowRight') && area && !event.ctrlKey && !event.altKey && !event.metaKey) {
        const count = edit.handlesOf(view, area).length;
        state.picked = ((state.picked < 0 ? (event.key === 'ArrowRight' ? -1 : 0) : state.picked) + (event.key === 'ArrowRight' ? 1 : -1) + count) % count;
        player.show();
    } else {
        lineKey(event);
        return;
    }
    event.preventDefault();
    event.stopPropagation();
}

function listen() {
    player.onMoment(drawMoment);
    player.onPlaying((playing) => { playButton.textContent = playing ? 'Pause' : 'Play'; });
    views.forEach(listenToView);
    timeline.listen(player.seek);
    playButton.addEventListener('click', () => player.setPlaying(!player.state.playing));
    previousButton.addEventListener('click', () => player.jumpToCut(false));
    nextButton.addEventListener('click', () => player.jumpToCut(true));
    speedChoices.addEventListener('click', (event) => {
        const choice = event.target.closest('[data-value]');
        if (!choice)
            return;
        for (const other of speedChoices.children)
            other.setAttribute('aria-pressed', other === choice ? 'true' : 'false');
        player.setSpeed(Number(choice.dataset.value));
    });
    // Before the list's own keys, which only move the focus: here the arrows select.
    areaList.box.addEventListener('keydown', lineKey, true);
    fixEndsButton.addEventListener('click', () => {
        if (state.lines)
            setLines(state.lines.map((line) => (line.end === '' ? line : { ...line, end: '\r\n' })), { record: true });
    });
    fitButton.addEventListener('click', () => { views.forEach(fitWithRoom); player.show(); });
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
    textBox.addEventListener('input', (event) => {
        const type = event.inputType || '';
        const kind = type === 'insertText' || type === 'insertLineBreak' ? 'insert' : type.startsWith('delete') ? 'delete' : 'other';
        const typed = type === 'insertLineBreak' ? '\n' : event.data || '';
        if (state.lines)
            setLines(T.fromEditedText(state.lines, textBox.value), { record: 'typing', typing: { kind, typed, at: event.timeStamp }, from: 'text' });
    });
    textBox.addEventListener('scroll', () => { gutter.scrollTop = textBox.scrollTop; });
    const switchChanged = () => {
        if (!state.lines)
            return;
        U.recordEdit(state.history, snapshot());
        files.store(state, T.joinLines(state.lines), switchArguments());
        showDiscard();
        askForCut();
    };
    onSwitchChange(switchChanged);
    discardButton.addEventListener('click', () => {
        files.forget(state);
        storedNote.textContent = '';
        state.selected = -1;
        applySwitches(state.openedSwitches);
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
        const tag = event.target.tagName;
        if ((event.ctrlKey || event.metaKey) && (key === 'z' || key === 'y') && state.history) {
            event.preventDefault();
            undoOrRedo(key === 'z' && !event.shiftKey);
        } else if (event.key === 'Escape' && progress.isShown()) {
            event.preventDefault();
            stopWork();
        } else if (tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || tag === 'CANVAS' || event.altKey || event.ctrlKey || event.metaKey || event.defaultPrevented) {
            // Those keys belong to the field, the text or the view.
        } else if (event.key === ' ' && tag !== 'BUTTON') {
            event.preventDefault();
            player.setPlaying(!player.state.playing);
        } else if ((event.key === 'ArrowLeft' || event.key === 'ArrowRight') && event.target.getAttribute('role') !== 'separator') {
            event.preventDefault();
            player.jumpToCut(event.key === 'ArrowRight');
        }
    });
    window.addEventListener('resize', () => { resizeViews(); timeline.resize(); player.show(); });
}

buildPage();
resizeViews();
timeline.resize();
listen();
player.show();
files.startWorker();
showCannotCut();
// The LS file read, as it opens or for another focus entity: the progress goes once it is read.
files.listen('opening', (read, size) => {
    if (read < size)
        progress.opening(state.lsName || 'the LS file', read, size);
    else if (progress.kind() === 'opening')
        progress.hide();
});
cuts.start(showRun, () => [state.lsName, state.areaName], progress);

export { state, views, openFiles };

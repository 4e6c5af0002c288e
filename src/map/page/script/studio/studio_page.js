// The studio: the LS file and the area file opened into the page, the area file edited in the
// views, the list or its text, by pointer or by keys, and every edit cut again by
// lensmith.wasm, whose script the film, the shots and the checks then show. The last good
// script stays on show while the area file has an error.
import { data, replaceData } from '../shared/page_data.js';
import * as T from './studio_text.js';
import * as S from './studio_plan.js';
import * as edit from './studio_edit.js';
import * as files from './studio_files.js';
import * as cuts from './studio_cuts.js';
import { switchRow, switchArguments, switchSetting, applySwitches, onSwitchChange } from './studio_switches.js';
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
    demo: null, opened: null, lines: null, history: null, selected: -1,
    areas: [], runs: 0, lastShots: null, cam: null, dragEnded: null,
    openedSwitches: [], picked: -1, hover: null,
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
const areaList = element('ol', { id: 'area-list', tabindex: '0', role: 'listbox',
    'aria-label': 'Areas: \u2191 \u2193 select, Delete deletes, Ctrl+D duplicates, Alt+\u2191 Alt+\u2193 move the line' });
const numbers = element('div', { id: 'numbers' });
const gutter = element('pre', { id: 'gutter' });
const textBox = element('textarea', { id: 'area-text', spellcheck: 'false', wrap: 'off' });
const errorBox = element('div', { id: 'error', role: 'alert' });
const runNote = element('p', { id: 'run-note' });
const storedNote = element('p', { id: 'stored-note' });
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
                    areaList, switchRow(), errorBox, fixEndsButton,
                    element('div', { class: 'tools' }, saveAreaButton, saveCamButton, discardButton),
                    storedNote, runNote),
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
    const selected = state.areas.find((area) => area.index === state.selected);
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

// The area file changed: the text, the list and the views follow, and a new cut is asked
// for. record: a step of its own for undo; from: the part that made the edit.
function setLines(lines, how = {}) {
    state.lines = lines;
    const text = T.joinLines(lines);
    if (how.record === 'typing')
        U.recordTyping(state.history, snapshot(), how.typing.kind, how.typing.typed, how.typing.at);
    else if (how.record)
        U.recordEdit(state.history, snapshot());
    if (how.from !== 'text')
        textBox.value = T.shownText(lines);
    const read = T.readAreas(lines);
    state.areas = read.error ? state.areas : read.areas;
    showAreaList();
    showNumbers();
    markLine(read.error ? T.locateError(lines, 'Error: ' + read.error.message) : null);
    files.store(state, text, switchArguments());
    showDiscard();
    fixEndsButton.hidden = true;
    saveAreaButton.disabled = false;
    askForCut();
}

// Discard edits is there while the text or the switches differ from the files as opened.
function showDiscard() {
    discardButton.hidden = state.lines === null ||
        (T.joinLines(state.lines) === state.opened && switchArguments().join(' ') === state.openedSwitches.join(' '));
}

function markLine(found) {
    const rows = state.lines.length;
    gutter.replaceChildren(...Array.from({ length: rows }, (_, k) =>
        element('span', found && found.index === k ? { class: 'error-line', 'data-line': String(k + 1) } : {}, String(k + 1) + '\n')));
}

function showAreaList() {
    areaList.replaceChildren(...state.areas.map((area) => {
        const item = element('li', { 'data-index': String(area.index), class: area.index === state.selected ? 'selected' : '',
            role: 'option', 'aria-selected': area.index === state.selected ? 'true' : 'false' },
            element('span', { class: 'swatch', style: 'background:' + areaColour(area) }),
            'line ' + area.number + ': ' + state.lines[area.index].text);
        item.addEventListener('click', () => select(area.index));
        return item;
    }));
    // The selected line kept in sight in the list, without scrolling the page.
    const chosen = areaList.querySelector('li.selected');
    if (chosen && chosen.offsetTop < areaList.scrollTop)
        areaList.scrollTop = chosen.offsetTop;
    else if (chosen && chosen.offsetTop + chosen.offsetHeight > areaList.scrollTop + areaList.clientHeight)
        areaList.scrollTop = chosen.offsetTop + chosen.offsetHeight - areaList.clientHeight;
}

function areaColour(area) {
    const k = data.areas.findIndex((drawn) => drawn.index === area.index);
    return k >= 0 && data.areas[k].camera >= 0 ? data.cameras[data.areas[k].camera].colour : '#8c8c8c';
}

// The selected area's numbers, to be typed exactly.
function showNumbers() {
    const area = state.areas.find((a) => a.index === state.selected);
    if (!area) {
        numbers.replaceChildren();
        selectedTitle.textContent = 'No area selected';
        return;
    }
    selectedTitle.textContent = 'Line ' + area.number + ': ' + (area.kind === 'box' ? 'a box' : 'a sphere') + (area.stayIndex >= 0 ? ', with the P line ' + (area.stayIndex + 1) : '');
    const field = (name, value, apply, shown = name) => {
        const input = element('input', { 'data-name': name, size: '7', value: String(value), 'aria-label': name });
        input.addEventListener('change', () => {
            const value = T.readReal(input.value);
            if (value !== null)
                setLines(apply(state.lines, value), { record: true });
        });
        return element('label', {}, shown, input);
    };
    const axes = ['x', 'y', 'z'];
    const parts = [];
    const triple = (name, point, apply) => parts.push(element('div', { class: 'triple' }, element('span', {}, name),
        ...axes.map((axis, k) => field(name + ' ' + axis, point[k], (lines, value) => {
            const values = [undefined, undefined, undefined];
            values[k] = value;
            return apply(lines, values);
        }, axis))));
    if (area.kind === 'box') {
        triple('first', area.words[0], (lines, values) => T.setBoxWords(lines, area.index, values, [undefined, undefined, undefined]));
        triple('second', area.words[1], (lines, values) => T.setBoxWords(lines, area.index, [undefined, undefined, undefined], values));
    } else if (area.kind === 'sphere') {
        triple('centre', area.centre, (lines, values) => T.setSphere(lines, area.index, values, undefined));
        parts.push(element('div', { class: 'triple' }, element('span', {}, 'radius'),
            field('radius', area.radius, (lines, value) => T.setSphere(lines, area.index, undefined, value), '')));
    } else {
        throw new Error('the studio has no fields for an area of kind ' + area.kind);
    }
    if (area.stayIndex >= 0) {
        triple('stay', area.stay, (lines, values) => T.setStay(lines, area.stayIndex, values, undefined));
        const view = area.view.some((v) => v === T.Unset) ? area.stay : area.view;
        triple('view', view, (lines, values) => T.setStay(lines, area.stayIndex, undefined, values));
    }
    numbers.replaceChildren(...parts);
}

function select(index) {
    if (index !== state.selected)
        state.picked = -1;
    state.selected = index;
    showAreaList();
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
    const texts = {
        box: 'C ' + T.tripleText([centre[0] - 64, centre[1] - 64, z - 64]) + ' ' + T.tripleText([centre[0] + 64, centre[1] + 64, z + 64]),
        sphere: 'O ' + T.tripleText([centre[0], centre[1], z]) + ' 64',
        stay: 'P ' + T.tripleText([centre[0], centre[1], z + 64]) + ' V ' + T.tripleText([centre[0], centre[1] + 64, z]),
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

function moveSelected(up) {
    if (state.selected < 0)
        return;
    const moved = T.moveLine(state.lines, state.selected, up);
    state.selected = moved.index;
    setLines(moved.lines, { record: true });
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
    refocus(setting().focus).then(() => {
        setLines(T.splitLines(step.text));
        showCaret(U.changedPlace(before, textBox.value).end, typing);
    });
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

function setting() {
    return { lsName: state.lsName, areaName: state.areaName, ...switchSetting() };
}

function askForCut() {
    if (!state.demo || !files.ready())
        return;
    cuts.ask({ area: T.textToBytes(T.joinLines(state.lines)), args: switchArguments(), setting: setting(), asked: performance.now() });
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

function showRun(wanted, ran) {
    state.runs += 1;
    delete runNote.dataset.stopped;
    const consoleText = T.bytesToText(ran.console) + T.bytesToText(ran.errors);
    const errorLine = consoleText.split('\r\n').find((line) => line.startsWith('Error: '));
    runNote.dataset.runs = String(state.runs);
    runNote.dataset.status = String(ran.status);
    runNote.dataset.moduleMs = ran.ms.toFixed(1);
    if (errorLine) {
        noteTimes(wanted);
        const lines = T.splitLines(T.bytesToText(wanted.area));
        const found = T.locateError(lines, errorLine);
        errorBox.replaceChildren(element('strong', {}, tidyLine(T.consoleLineText(errorLine))),
            found ? element('span', {}, ' \u2014 line ' + (found.index + 1) + ', column ' + found.column + (found.why ? ': ' + found.why : '')) : '');
        errorBox.dataset.line = found ? String(found.index + 1) : '';
        markLine(found);
        if (found && document.activeElement !== textBox)
            selectInText(found.index, found.column);
        runNote.textContent = hasScript() ? 'The last good script stays on show.' : 'There is no script to show until lensmith cuts one.';
        saveCamButton.disabled = true;
        // An area file whose lines do not all end in CR LF can be made one that does.
        fixEndsButton.hidden = !state.lines || !state.lines.some((line) => line.end !== '' && line.end !== '\r\n');
        return;
    }
    errorBox.replaceChildren();
    errorBox.dataset.line = '';
    state.cam = ran.cam;
    saveCamButton.disabled = false;
    const read = T.readAreas(T.splitLines(T.bytesToText(wanted.area)));
    const stayLines = read.rows.filter((row) => row.kind === 'stay').map((row) => row.number);
    const next = S.plan(wanted.setting, read.areas, state.demo, T.bytesToText(ran.cam), stayLines);
    const changed = S.changedShots(state.lastShots, next.shots);
    next.shots.forEach((shot, i) => { shot.changed = changed[i]; });
    state.lastShots = next.shots;
    const first = data.cameras.length === 0 && data.path.t.length === 0;
    replaceData(next);
    refreshFilm(first);
    showAreaList();
    const took = noteTimes(wanted);
    runNote.textContent = 'Cut in ' + Math.round(took) + ' ms (lensmith.wasm ' + Math.round(ran.ms) + ' ms): ' + (next.shots.length - 1) + ' cuts, ' + changed.filter(Boolean).length + ' changed.';
}

// Whether a script is on show: one cut here, or the one lensmap wrote into the page.
function hasScript() {
    return state.lastShots !== null || data.shots.length > 1 || data.path.t.length > 0;
}

function selectInText(index, column) {
    let at = 0;
    for (let k = 0; k < index; ++k)
        at += state.lines[k].text.length + 1;
    textBox.setSelectionRange(at + column - 1, at + state.lines[index].text.length);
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

// The focus entity decides the path the views show: a new one reads the demo again; a
// stopped reading leaves the path of the focus before.
async function refocus(focus) {
    if (!files.hasWorker() || !state.demo || state.focus === focus)
        return;
    const demo = await files.demoFor(focus);
    if (demo) {
        state.focus = focus;
        state.demo = demo;
    }
}

// Opening: the LS file goes to the worker, the area file into the text.
async function openFiles(list) {
    const opened = await files.open(list, state, (field, name) => { state[field] = name; }, askKind);
    progress.hide();
    if (!opened)
        return;
    openNote.textContent = opened.note;
    if (opened.area !== undefined) {
        state.opened = opened.area;
        state.openedSwitches = switchArguments();
        state.history = T.newHistory({ text: opened.area, selected: -1, switches: switchArguments() });
        state.selected = -1;
        state.picked = -1;
        const restored = files.restore(state);
        storedNote.textContent = restored ? 'Your edits of ' + state.areaName + ' were kept in this browser; \u201cDiscard edits\u201d goes back to the file.' : '';
        if (restored)
            applySwitches(restored.switches);
        setLines(T.splitLines(restored ? restored.area : opened.area), { record: restored !== null });
    }
    if (opened.demo)
        state.demo = opened.demo;
    askForCut();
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
        const grabbed = state.lines ? edit.grab(view, state.areas, state.selected, x, y) : null;
        if (grabbed) {
            if (grabbed.area.index !== state.selected)
                select(grabbed.area.index);
            canvas.dataset.dragged = grabbed.handle.kind;
            drag = { kind: 'edit', handle: grabbed.handle, lines: state.lines, moved: false, x, y };
            return;
        }
        const area = state.lines ? edit.areaAt(view, state.areas, x, y) : null;
        if (area && area.index !== state.selected)
            select(area.index);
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
        if (T.joinLines(lines) === T.joinLines(state.lines))
            return;
        drag.moved = true;
        setLines(lines);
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
    const grabbed = state.lines ? edit.grab(view, state.areas, state.selected, x, y) : null;
    const before = state.hover ? state.hover.handle : null;
    state.hover = grabbed ? { view, handle: grabbed.handle } : null;
    view.canvas.dataset.hover = grabbed ? grabbed.handle.kind : '';
    view.canvas.style.cursor = grabbed ? 'move' : '';
    const same = before && grabbed && before.kind === grabbed.handle.kind && before.place[0] === grabbed.handle.place[0] && before.place[1] === grabbed.handle.place[1];
    if (!same && (before || grabbed))
        player.show();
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

function selectNear(key) {
    const areas = state.areas;
    if (!areas.length)
        return;
    const at = areas.findIndex((area) => area.index === state.selected);
    const next = key === 'Home' ? 0 : key === 'End' ? areas.length - 1
        : at < 0 ? (key === 'ArrowUp' ? areas.length - 1 : 0)
            : Math.min(Math.max(at + (key === 'ArrowUp' ? -1 : 1), 0), areas.length - 1);
    select(areas[next].index);
}

// In a view, besides the keys of the list: the left and right arrows pick the selected
// area's previous or next handle, and Shift with an arrow moves the picked handle by the
// grid step along the view's axes.
function viewKey(view, event) {
    const area = state.areas.find((a) => a.index === state.selected);
    const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
    if (event.shiftKey && arrows[event.key] && area && !event.ctrlKey && !event.altKey && !event.metaKey) {
        const handles = edit.handlesOf(view, area);
        state.picked = state.picked >= 0 && state.picked < handles.length ? state.picked : 0;
        const [du, dv] = arrows[event.key];
        setLines(edit.nudge(state.lines, handles[state.picked], du, dv, snapBox.checked), { record: true });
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
    areaList.addEventListener('keydown', lineKey);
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
        refocus(setting().focus).then(askForCut);
    };
    onSwitchChange(switchChanged);
    discardButton.addEventListener('click', () => {
        files.forget(state);
        storedNote.textContent = '';
        state.selected = -1;
        applySwitches(state.openedSwitches);
        refocus(setting().focus).then(() => setLines(T.splitLines(state.opened), { record: true }));
    });
    saveAreaButton.addEventListener('click', () => files.download(state.areaName || 'areas.zdf', T.textToBytes(T.joinLines(state.lines))));
    saveCamButton.addEventListener('click', () => files.download(files.camName(state), state.cam));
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
cuts.start(showRun, () => [state.lsName, state.areaName], progress, () => (state.demo ? state.demo.blocks : 0));

export { state, views, openFiles };

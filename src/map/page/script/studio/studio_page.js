// The studio: the LS file and the area file opened into the page, the area file edited in the
// views, the list or its text, and every edit cut again by lensmith.wasm, whose script the
// film, the shots and the checks then show. The last good script stays on show while the
// area file has an error.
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

const state = {
    lsName: data.lsName || '', areaName: data.areaName || '',
    demo: null, opened: null, lines: null, history: null, selected: -1,
    areas: [], runs: 0, lastShots: null, cam: null, dragEnded: null,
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
const areaList = element('ol', { id: 'area-list' });
const numbers = element('div', { id: 'numbers' });
const gutter = element('pre', { id: 'gutter' });
const textBox = element('textarea', { id: 'area-text', spellcheck: 'false', wrap: 'off' });
const errorBox = element('div', { id: 'error', role: 'alert' });
const runNote = element('p', { id: 'run-note' });
const storedNote = element('p', { id: 'stored-note' });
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
                areaList, numbers, switchRow(),
                element('div', { id: 'text-pane' }, gutter, textBox),
                errorBox,
                element('div', { class: 'tools' }, saveAreaButton, saveCamButton, discardButton),
                storedNote, runNote),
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
    const selected = state.areas.find((area) => area.index === state.selected);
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

// The area file changed: the text, the list and the views follow, and a new cut is asked
// for. record: a step of its own for undo; from: the part that made the edit.
function setLines(lines, how = {}) {
    state.lines = lines;
    const text = T.joinLines(lines);
    if (how.record)
        T.record(state.history, snapshot());
    if (how.from !== 'text')
        textBox.value = T.shownText(lines);
    const read = T.readAreas(lines);
    state.areas = read.error ? state.areas : read.areas;
    showAreaList();
    showNumbers();
    markLine(read.error ? T.locateError(lines, 'Error: ' + read.error.message) : null);
    files.store(state, text, switchArguments());
    discardButton.hidden = text === state.opened;
    saveAreaButton.disabled = false;
    askForCut();
}

function markLine(found) {
    const rows = state.lines.length;
    gutter.replaceChildren(...Array.from({ length: rows }, (_, k) =>
        element('span', found && found.index === k ? { class: 'error-line', 'data-line': String(k + 1) } : {}, String(k + 1) + '\n')));
}

function showAreaList() {
    areaList.replaceChildren(...state.areas.map((area) => {
        const item = element('li', { 'data-index': String(area.index), class: area.index === state.selected ? 'selected' : '' },
            element('span', { class: 'swatch', style: 'background:' + areaColour(area) }),
            'line ' + area.number + ': ' + state.lines[area.index].text);
        item.addEventListener('click', () => select(area.index));
        return item;
    }));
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
        return;
    }
    const field = (name, value, apply) => {
        const input = element('input', { 'data-name': name, size: '7', value: String(value) });
        input.addEventListener('change', () => {
            const value = T.readReal(input.value);
            if (value !== null)
                setLines(apply(state.lines, value), { record: true });
        });
        return element('label', {}, name, input);
    };
    const axes = ['x', 'y', 'z'];
    const parts = [];
    const triple = (name, point, apply) => axes.forEach((axis, k) => parts.push(field(name + ' ' + axis, point[k], (lines, value) => {
        const values = [undefined, undefined, undefined];
        values[k] = value;
        return apply(lines, values);
    })));
    if (area.kind === 'box') {
        triple('first', area.words[0], (lines, values) => T.setBoxWords(lines, area.index, values, [undefined, undefined, undefined]));
        triple('second', area.words[1], (lines, values) => T.setBoxWords(lines, area.index, [undefined, undefined, undefined], values));
    } else if (area.kind === 'sphere') {
        triple('centre', area.centre, (lines, values) => T.setSphere(lines, area.index, values, undefined));
        parts.push(field('radius', area.radius, (lines, value) => T.setSphere(lines, area.index, undefined, value)));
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
    const step = back ? T.undo(state.history) : T.redo(state.history);
    if (!step)
        return;
    state.selected = step.selected;
    applySwitches(step.switches);
    refocus(setting().focus).then(() => setLines(T.splitLines(step.text)));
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
    const consoleText = T.bytesToText(ran.console) + T.bytesToText(ran.errors);
    const errorLine = consoleText.split('\r\n').find((line) => line.startsWith('Error: '));
    runNote.dataset.runs = String(state.runs);
    runNote.dataset.status = String(ran.status);
    runNote.dataset.moduleMs = ran.ms.toFixed(1);
    if (errorLine) {
        noteTimes(wanted);
        const lines = T.splitLines(T.bytesToText(wanted.area));
        const found = T.locateError(lines, errorLine);
        errorBox.replaceChildren(element('strong', {}, T.consoleLineText(errorLine)),
            found ? element('span', {}, ' \u2014 line ' + (found.index + 1) + ', column ' + found.column + (found.why ? ': ' + found.why : '')) : '');
        errorBox.dataset.line = found ? String(found.index + 1) : '';
        markLine(found);
        if (found && document.activeElement !== textBox)
            selectInText(found.index, found.column);
        runNote.textContent = 'The last good script stays on show.';
        saveCamButton.disabled = true;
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

// The focus entity decides the path the views show: a new one reads the demo again.
async function refocus(focus) {
    if (!files.hasWorker() || !state.demo || state.focus === focus)
        return;
    state.focus = focus;
    state.demo = await files.demoFor(focus);
}

// Opening: the LS file goes to the worker, the area file into the text.
async function openFiles(list) {
    const opened = await files.open(list, state, (field, name) => { state[field] = name; });
    if (!opened)
        return;
    openNote.textContent = opened.note;
    if (opened.area !== undefined) {
        state.opened = opened.area;
        state.history = T.newHistory({ text: opened.area, selected: -1, switches: switchArguments() });
        state.selected = -1;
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
        const grabbed = state.lines ? edit.grab(view, state.areas, state.selected, x, y) : null;
        if (grabbed) {
            if (grabbed.area.index !== state.selected)
                select(grabbed.area.index);
            drag = { kind: 'edit', handle: grabbed.handle, lines: state.lines, moved: false };
            return;
        }
        const area = state.lines ? edit.areaAt(view, state.areas, x, y) : null;
        if (area && area.index !== state.selected)
            select(area.index);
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
        if (T.joinLines(lines) === T.joinLines(state.lines))
            return;
        drag.moved = true;
        setLines(lines);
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
        refocus(setting().focus).then(askForCut);
    };
    onSwitchChange(switchChanged);
    discardButton.addEventListener('click', () => {
        files.forget(state);
        storedNote.textContent = '';
        state.selected = -1;
        setLines(T.splitLines(state.opened), { record: true });
    });
    saveAreaButton.addEventListener('click', () => files.download(state.areaName || 'areas.zdf', T.textToBytes(T.joinLines(state.lines))));
    saveCamButton.addEventListener('click', () => files.download(files.camName(state), state.cam));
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

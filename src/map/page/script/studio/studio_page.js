// The studio: the LS file and the area file opened into the page, the area file edited in the
// views, the list or its text, by pointer or by keys, and every edit cut again by lensmap.wasm's
// record run, whose script, film, shots, checks and area rows the page then shows. The last
// good script stays on show, marked as not current, while the run ends in an error.
import { data } from '../shared/page_data.js';
import * as T from './studio_text.js';
import * as R from './studio_record.js';
import * as A from './studio_areas.js';
import * as edit from './studio_edit.js';
import * as files from './studio_files.js';
import * as cuts from './studio_cuts.js';
import { switchRow, switchArguments, applySwitches, onSwitchChange } from './studio_switches.js';
import { draftTools } from './studio_draft.js';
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
import * as controls from './studio_controls.js';
import * as Rows from './studio_rows.js';
import * as panel from './studio_area_panel.js';
import * as errors from './studio_error_view.js';
import * as textView from './studio_text_view.js';
import * as kept from './studio_kept.js';
import * as gestures from './studio_gestures.js';
import * as outcome from './studio_outcome.js';
import * as layout from './studio_layout.js';
import { makeProgress } from './studio_progress.js';
import { makeLegend } from '../shared/legend.js';

// The views open with this share of their room on the level, the rest around it for the
// cameras placed outside it.
const FitShare = 0.5;

const state = {
    lsName: data.lsName || '', areaName: data.areaName || '',
    demo: false, opened: null, openedHash: '', lines: null, history: null, selected: -1,
    // The switches as the files were opened, which Discard edits sets back.
    openedSwitches: [],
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
const progress = makeProgress(stopWork);
const fixEndsButton = element('button', { id: 'fix-line-ends', type: 'button', hidden: '' }, 'Make every line end CR LF');
const fitButton = element('button', { id: 'fit', type: 'button', title: 'Show everything' }, 'Fit');
const snapBox = element('input', { id: 'snap', type: 'checkbox', checked: '' });
const axisSelect = element('select', { id: 'side-axis' },
    element('option', { value: '0' }, 'x against z'), element('option', { value: '1' }, 'y against z'));
axisSelect.value = String(sideView.axes[0]);
const discardButton = element('button', { id: 'discard', type: 'button', hidden: '', title: 'Go back to the files as opened, switches too' }, 'Discard edits');
const saveAreaButton = element('button', { id: 'save-zdf', type: 'button', disabled: '' }, 'Save area file');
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
        ['corner', 'a corner, face, centre or rim of the selected area'], ['picked', 'the handle the arrow keys move'],
        ['dot', 'an area or camera too small at this zoom to be drawn whole: the wheel zooms in']]
        .map(([mark, text]) => element('li', {}, element('span', { class: 'mark ' + mark, 'aria-hidden': 'true' }), text)));
    document.body.append(
        element('header', {},
            element('h1', {}, 'Lensmith Studio'),
            element('label', { class: 'open' }, 'Open the LS file and the area file: ', fileInput),
            openNote, progress.box, controls.question),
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
                panel.selectedTitle, panel.numbers,
                element('div', { id: 'panel-checks' }, element('h2', {}, 'Checks'), shotList.checkList),
                element('div', { id: 'eye' }, element('div', { class: 'view-head' }, 'Camera\u2019s eye'), eye.canvas, eye.note),
                now,
                element('details', { id: 'legend-box' }, element('summary', {}, 'Legend'), legend)),
            element('section', { id: 'player' }, controls.controls, timeline.canvas),
            element('section', { id: 'editor' },
                element('div', { id: 'editor-side' },
                    element('div', { class: 'tools' },
                        button('add-box', 'Add box', () => addLine('box')), button('add-sphere', 'Add sphere', () => addLine('sphere')),
                        button('add-stay', 'Add P line', () => addLine('stay')),
                        button('duplicate', 'Duplicate', () => lineEdit((l, i) => T.duplicateLine(l, i), 1), 'Duplicate the selected line (Ctrl+D in the list or a view)'),
                        button('delete', 'Delete', () => lineEdit((l, i) => T.deleteLine(l, i), null), 'Delete the selected line (Delete in the list or a view)'),
                        button('move-up', 'Up', () => moveSelected(true), 'Move the selected line up (Alt+\u2191)'),
                        button('move-down', 'Down', () => moveSelected(false), 'Move the selected line down (Alt+\u2193)')),
                    draftTools({ state, setLines }, button),
                    panel.areaList.box, switchRow(), errors.errorBox, fixEndsButton,
                    element('div', { class: 'tools' }, saveAreaButton, outcome.saveCamButton, discardButton),
                    kept.storedNote, kept.otherButton, outcome.runNote),
                textView.makePane(errors.gutter, errors.renumber)),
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
    errors.showCannotCut(cannot);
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
    const { shotIndex, shot, position, flight, target } = film.momentAt(data, t);
    now.dataset.time = film.timeText(t);
    now.dataset.shot = String(shotIndex + 1);
    now.dataset.camera = shot.cameraText;
    now.textContent = film.timeText(t) + ' s \u2014 shot ' + (shotIndex + 1) + ' of ' + shots.length + ', ' +
        cameraName(shot.camera) + ', looking at ' + lookName(shot);
    shotList.markCurrent(shotIndex);
    const selected = Rows.selectedArea(state.selected);
    for (const view of views) {
        drawViewNow(view, t, shot, position, flight, target);
        const hovered = gestures.hovered(view);
        if (selected || hovered)
            edit.drawSelection(view, selected || null, gestures.picked(), hovered);
        gestures.showHandles(view, selected);
    }
    eye.draw(shot, position, flight, target);
    timeline.draw(t);
}

// The area file changed: the text follows, and a new cut is asked for, whose record the
// list, the numbers and the line numbers then follow. record: a step of its own for undo;
// from: the part that made the edit; line: the one row an edit changed, when only one did.
function setLines(lines, how = {}) {
    state.lines = lines;
    if (how.record === 'typing')
        U.recordTyping(state.history, snapshot(), how.typing.kind, how.typing.typed, how.typing.at);
    else if (how.record)
        U.recordEdit(state.history, snapshot());
    if (how.from !== 'text')
        textView.show(lines, how.line);
    const text = T.joinLines(lines);
    files.store(state, text, switchArguments());
    showDiscard();
    fixEndsButton.hidden = true;
    saveAreaButton.disabled = false;
    askForCut(text, how.expect);
}

// Discard edits is there while the text or the switches differ from the files as opened.
function showDiscard() {
    discardButton.hidden = state.lines === null ||
        (T.joinLines(state.lines) === state.opened && switchArguments().join(' ') === state.openedSwitches.join(' '));
}

function select(index) {
    if (index !== state.selected)
        gestures.forgetPicked();
    state.selected = index;
    textView.reveal(index);
    panel.showSelected(index);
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
    if (state.selected < 0 || !Rows.rowsCurrent(state.lines))
        return;
    const rows = Rows.rows();
    const step = up ? -1 : 1;
    let other = state.selected + step;
    const moves = (r) => R.isArea(R.rowKind(rows, r)) || R.rowKind(rows, r) === R.RowKind.Stay;
    while (other >= 0 && other < rows.count && other < state.lines.length && !moves(other))
        other += step;
    if (other < 0 || other >= rows.count || other >= state.lines.length)
        return;
    const lines = T.moveLine(state.lines, state.selected, other);
    state.selected = other;
    setLines(lines, { record: true });
}

// A drag that moved ends: its edit is a step of undo, and its last cut is timed.
function endDrag() {
    U.recordEdit(state.history, snapshot());
    outcome.dragEnded();
    cuts.dragEnded();
}

// What undo goes back to: the rows, the selection and the switches.
function snapshot() {
    return { lines: state.lines, selected: state.selected, switches: switchArguments() };
}

function undoOrRedo(back) {
    const step = back ? U.undo(state.history) : U.redo(state.history);
    if (!step)
        return;
    state.selected = step.selected;
    applySwitches(step.switches);
    const before = state.lines;
    const typing = document.activeElement === textView.textBox;
    setLines(step.lines);
    textView.caretAtChange(before, state.lines, typing);
}

// expect: the values an edit wrote, by row and slot, which the run reads back.
function askForCut(text = T.joinLines(state.lines), expect = null) {
    if (!state.demo || !files.ready() || state.lines === null)
        return;
    cuts.ask({ text, lines: state.lines, area: T.textToBytes(text), args: switchArguments(), expect, asked: performance.now() });
}

// A cut comes back: the list, the numbers and the line numbers follow the text that was run,
// and the film follows its script, or the error shows with the last good script kept.
function showRun(wanted, ran) {
    outcome.countRun(ran);
    const record = ran.record ? R.readRecord(ran.record) : null;
    if (record) {
        // The rows of the text that was run, not split again: during a drag the text on
        // show has moved on.
        Rows.takeRows(record.rows, wanted.text, wanted.lines);
        gestures.rowsChanged();
    }
    if (ran.status !== 0 || !record || !record.data) {
        const errorLine = errors.showRunError(ran, record, state.lines.length);
        panel.showAreas(state.selected);
        outcome.showFailure(wanted, ran, errorLine);
        // An area file whose lines do not all end in CR LF can be made one that does.
        fixEndsButton.hidden = !state.lines || !state.lines.some((line) => line.end !== '' && line.end !== '\r\n');
        return;
    }
    errors.clearError(state.lines.length);
    const first = data.cameras.length === 0 && data.path.t.length === 0;
    const changed = outcome.takeScript(ran, record);
    refreshFilm(first);
    panel.showAreas(state.selected);
    outcome.noteScript(wanted, ran, record, changed);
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
    const opened = await files.open(list, state, (field, name) => { state[field] = name; }, controls.askKind);
    progress.hide();
    if (!opened)
        return;
    openNote.textContent = opened.note;
    if (opened.area !== undefined) {
        state.opened = opened.area;
        state.openedHash = opened.hash;
        state.openedSwitches = switchArguments();
        const lines = T.splitLines(opened.area);
        state.history = T.newHistory({ lines, selected: -1, switches: switchArguments() });
        state.selected = -1;
        gestures.forgetPicked();
        Rows.forgetRows();
        const restored = kept.restoreKept(state);
        // Switches set on the page before opening stay; else the kept ones come back.
        if (restored && !switchArguments().length)
            applySwitches(restored.switches);
        setLines(restored ? T.splitLines(restored.area) : lines, { record: restored !== null });
    }
    if (opened.demo)
        state.demo = true;
    askForCut();
}

// The edits kept for an earlier version of the file, applied in one step, undoably.
function applyOther() {
    const other = state.lines === null ? null : kept.takeOther(state);
    if (!other)
        return;
    if (!switchArguments().length)
        applySwitches(other.switches || []);
    state.selected = -1;
    setLines(T.splitLines(other.area), { record: true });
}

// The stop button, or Escape: the opening of the LS file, or the cuts that run.
function stopWork() {
    if (progress.kind() === 'opening') {
        files.stop('main');
    } else if (cuts.stopAll()) {
        outcome.noteStopped();
    }
    progress.hide();
}

function listen() {
    player.onMoment(drawMoment);
    controls.listenToControls();
    gestures.listenToViews(views, {
        lines: () => state.lines, selected: () => state.selected, select, setLines, moveSelected, lineEdit,
        endDrag, snap: () => snapBox.checked,
    });
    panel.startPanel(select, () => state.lines, (lines, row) => setLines(lines, { record: true, line: row }));
    timeline.listen(player.seek);
    // Before the list's own keys, which only move the focus: here the arrows select.
    panel.areaList.box.addEventListener('keydown', gestures.lineKey, true);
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
    textView.textBox.addEventListener('input', (event) => {
        const type = event.inputType || '';
        const kind = type === 'insertText' || type === 'insertLineBreak' ? 'insert' : type.startsWith('delete') ? 'delete' : 'other';
        const typed = type === 'insertLineBreak' ? '\n' : event.data || '';
        if (state.lines)
            setLines(textView.edited(), { record: 'typing', typing: { kind, typed, at: event.timeStamp }, from: 'text' });
    });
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
        kept.forgetKept(state);
        state.selected = -1;
        applySwitches(state.openedSwitches);
        setLines(T.splitLines(state.opened), { record: true });
    });
    kept.otherButton.addEventListener('click', applyOther);
    saveAreaButton.addEventListener('click', () => files.download(state.areaName || 'areas.zdf', T.textToBytes(T.joinLines(state.lines))));
    outcome.saveCamButton.addEventListener('click', () => outcome.saveCam(state));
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

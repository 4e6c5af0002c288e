// What each cut came to, on the page: the run note (with the times the benchmark reads), the
// CAM file of the last good run, which Save CAM saves, or the reason it is refused, and the
// new film's data with the shots it did not have before marked.
import { data, replaceData } from '../shared/page_data.js';
import { element } from '../shared/dom.js';
import * as R from './studio_record.js';
import * as cuts from './studio_cuts.js';
import * as files from './studio_files.js';

const runNote = element('p', { id: 'run-note' });
const saveCamButton = element('button', { id: 'save-cam', type: 'button', disabled: '' }, 'Save CAM file');
// runs: the cuts shown; lastShots: those of the last script cut here; cam: its CAM file;
// refused: why Save CAM saves nothing, or ''; dragEnded: when the last drag ended, until its
// script is on show.
const state = { runs: 0, lastShots: null, cam: null, refused: '', dragEnded: null };

// A cut is on show: its status and times, for whatever drives the page.
function countRun(ran) {
    state.runs += 1;
    delete runNote.dataset.stopped;
    runNote.dataset.runs = String(state.runs);
    runNote.dataset.status = String(ran.status);
    runNote.dataset.moduleMs = ran.ms.toFixed(1);
}

function dragEnded() {
    state.dragEnded = performance.now();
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

// Whether a script is on show: one cut here, or the one lensmap wrote into the page.
function hasScript() {
    return state.lastShots !== null || data.shots.length > 1 || data.path.t.length > 0;
}

// A run that ended in an error, with lensmith's line: the last good script stays, not current.
function showFailure(wanted, ran, errorLine) {
    noteTimes(wanted);
    state.refused = 'the last run ended in an error, so there is no CAM file to save: ' + (errorLine || 'status ' + ran.status);
    saveCamButton.disabled = true;
    saveCamButton.title = state.refused;
    document.body.dataset.current = 'no';
    runNote.textContent = hasScript() ? 'The last good script stays on show; it is not that of the text as it is now.'
        : 'There is no script to show until lensmith cuts one.';
}

// A good run: its CAM file and its film's data take the place of the last. Answers which
// shots are new.
function takeScript(ran, record) {
    state.cam = ran.cam;
    state.refused = '';
    saveCamButton.disabled = false;
    saveCamButton.title = '';
    document.body.dataset.current = 'yes';
    const next = record.data;
    const changed = changedShots(state.lastShots, next.shots);
    next.shots.forEach((shot, i) => { shot.changed = changed[i]; });
    state.lastShots = next.shots;
    replaceData(next);
    return changed;
}

// The good run's note, once its film is drawn.
function noteScript(wanted, ran, record, changed) {
    const took = noteTimes(wanted);
    runNote.textContent = 'Cut in ' + Math.round(took) + ' ms (lensmap.wasm ' + Math.round(ran.ms) + ' ms): ' + (record.data.shots.length - 1) + ' cuts, ' +
        changed.filter(Boolean).length + ' changed.' + readBack(wanted, record.rows);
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

// The user stopped the cuts: the script on show stays.
function noteStopped() {
    runNote.textContent = 'Stopped: the script on show is not that of the latest edit.';
    runNote.dataset.stopped = 'yes';
}

// Save CAM file: the last good run's CAM file under its name, or why there is none.
function saveCam(page) {
    if (state.refused) {
        runNote.textContent = 'Save CAM file refused: ' + state.refused;
        return;
    }
    if (state.cam)
        files.download(files.camName(page), state.cam);
}

export { runNote, saveCamButton, countRun, dragEnded, showFailure, takeScript, noteScript, noteStopped, saveCam };

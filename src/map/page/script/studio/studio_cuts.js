// The order of the studio's cuts. An edit's cut goes to the main worker when it is free, or
// else to the spare one when that holds the LS file and is free; an edit made while both run
// waits, and only the latest waiting one runs next, so a drag previews as fast as the cuts
// come and the last move of a drag is mostly under way when the drag ends. A cut is shown
// unless a newer one already is. A cut that runs longer than a moment shows its progress,
// and a new edit makes it obsolete: it is not shown, and the new edit's cut runs after it
// (ending it would cost more, since the worker made anew must read the LS file again). The
// user's Stop ends every cut.
import * as files from './studio_files.js';
import { ShowAfter } from './studio_progress.js';

// running: per worker, the cut it runs and when it began, or null.
const state = { wanted: null, running: { main: null, spare: null }, asked: 0, shown: 0, timer: 0 };
// show(wanted, ran) puts a cut on the page; names() gives the LS and area file's names;
// progress is the page's progress line.
let show = null;
let names = null;
let progress = null;

function start(showCut, fileNames, progressLine) {
    show = showCut;
    names = fileNames;
    progress = progressLine;
    files.listen('cutting', (id, read, size, blocks) => {
        const run = Object.values(state.running).find((r) => r && r.wanted.id === id);
        if (run) {
            run.read = read;
            run.size = size;
            run.blocks = blocks;
            showProgress();
        }
    });
}

function ask(wanted) {
    wanted.order = ++state.asked;
    state.wanted = wanted;
    for (const role of ['main', 'spare'])
        if (isLong(state.running[role]))
            state.running[role].obsolete = true;
    dispatch();
    showProgress();
}

function isLong(run) {
    return run !== null && performance.now() - run.since >= ShowAfter;
}

// The cut on the worker of the role ends unseen, and the worker is made again.
function stopRun(role) {
    const run = state.running[role];
    state.running[role] = null;
    run.stopped = true;
    files.stop(role);
}

// The user stops every cut, running or waiting: the script on show stays.
function stopAll() {
    const stopped = state.wanted !== null || state.running.main !== null || state.running.spare !== null;
    state.wanted = null;
    for (const role of ['main', 'spare'])
        if (state.running[role])
            stopRun(role);
    dispatch();
    return stopped;
}

function dispatch() {
    if (state.wanted && !state.running.main)
        runOn('main');
    else if (state.wanted && !state.running.spare && files.spareIdle())
        runOn('spare');
    showCutting();
}

function runOn(role) {
    const wanted = state.wanted;
    state.wanted = null;
    const run = { wanted, since: performance.now(), read: 0, size: 0, blocks: 0, stopped: false, obsolete: false };
    state.running[role] = run;
    files.run(wanted, ...names(), role).then((ran) => {
        if (run.stopped || ran.stopped)
            return;
        state.running[role] = null;
        if (!run.obsolete)
            shown(wanted, ran);
        dispatch();
    });
}

// The progress of the longest running cut, once it has run for a moment.
function showProgress() {
    const runs = Object.values(state.running).filter((run) => run !== null);
    const long = runs.filter(isLong).sort((a, b) => a.since - b.since)[0];
    clearTimeout(state.timer);
    if (long)
        progress.cutting(long.read, long.size, long.blocks, long.obsolete);
    else if (progress.isShown() && progress.kind() === 'cutting')
        progress.hide();
    if (runs.length && !long)
        state.timer = setTimeout(showProgress, ShowAfter - (performance.now() - Math.min(...runs.map((run) => run.since))) + 1);
}

// The end of a drag: its last move, if it still waits, goes to whichever worker is free.
function dragEnded() {
    dispatch();
}

function shown(wanted, ran) {
    if (wanted.order < state.shown)
        return;
    state.shown = wanted.order;
    show(wanted, ran);
}

// Whether this is the cut of the latest edit.
function isLatest(wanted) {
    return wanted.order === state.asked;
}

function showCutting() {
    const busy = state.wanted || state.running.main || state.running.spare;
    document.body.dataset.cutting = busy ? 'yes' : 'no';
    showProgress();
}

export { start, ask, stopAll, dragEnded, isLatest };

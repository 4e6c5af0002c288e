// The order of the studio's cuts. An edit's cut goes to the main worker when it is free, or
// else to the spare one when that holds the LS file and is free; an edit made while both run
// waits, and only the latest waiting one runs next, so a drag previews as fast as the cuts
// come and the last move of a drag is mostly under way when the drag ends. A cut is shown
// unless a newer one already is.
import * as files from './studio_files.js';

const state = { wanted: null, running: { main: false, spare: false }, asked: 0, shown: 0 };
// show(wanted, ran) puts a cut on the page; names() gives the LS and area file's names.
let show = null;
let names = null;

function start(showCut, fileNames) {
    show = showCut;
    names = fileNames;
}

function ask(wanted) {
    wanted.order = ++state.asked;
    state.wanted = wanted;
    dispatch();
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
    state.running[role] = true;
    files.run(wanted, ...names(), role).then((ran) => {
        state.running[role] = false;
        shown(wanted, ran);
        dispatch();
    });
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
}

export { start, ask, dragEnded, isLatest };

// The order of the studio's cuts. One runs at a time on the main worker; an edit made while
// one runs waits, and only the latest waiting one runs next, so a drag previews as fast as
// the cuts come. At the end of a drag, a last move that waits for an older cut goes to the
// spare worker at once. A cut is shown unless a newer one already is.
Lensmap.define('studio_cuts', (need) => {
    const files = need('studio_files');
    const state = { wanted: null, running: false, spareRunning: false, asked: 0, shown: 0 };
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
        showCutting();
        if (!state.running)
            runWanted();
    }

    function runWanted() {
        const wanted = state.wanted;
        state.wanted = null;
        state.running = wanted !== null;
        showCutting();
        if (!wanted)
            return;
        files.run(wanted, ...names()).then((ran) => {
            state.running = false;
            shown(wanted, ran);
            runWanted();
        });
    }

    function dragEnded() {
        if (!state.wanted || !files.spareIdle())
            return;
        const wanted = state.wanted;
        state.wanted = null;
        state.spareRunning = true;
        showCutting();
        files.run(wanted, ...names(), 'spare').then((ran) => {
            state.spareRunning = false;
            shown(wanted, ran);
            showCutting();
        });
    }

    function shown(wanted, ran) {
        if (wanted.order < state.shown)
            return;
        state.shown = wanted.order;
        show(wanted, ran);
    }

    // Whether an edit still waits for its cut.
    function waiting() {
        return state.wanted !== null;
    }

    function showCutting() {
        document.body.dataset.cutting = state.wanted || state.running || state.spareRunning ? 'yes' : 'no';
    }

    return { start, ask, dragEnded, waiting };
});

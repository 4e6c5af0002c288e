// The studio's files: the workers that hold the LS file and run lensmap.wasm (and are made
// again when a run is stopped), the files the user opens, the edits kept in the browser's
// storage under the opened area file's content, and the downloads that save them.
import * as T from './studio_text.js';
import { hashOf } from './studio_hash.js';

const StoragePrefix = 'lensmith-studio:';
// An LS file up to this size is also held by the spare worker.
const SpareLimit = 256 << 20;
// The main worker reads the demo for the views and cuts the edits; the spare holds a copy
// of a small enough LS file, so that the cut at the end of a drag need not wait for a
// preview that still runs on the main one.
const workers = { main: null, spare: null };
const runs = new Map();
let nextRun = 1;
let failure = '';
const NoModule = 'This studio cannot cut a script: it was built without lensmap.wasm, since its build found no Emscripten. Lensmith itself cuts the files it saves.';
// What the workers are made from, the LS file they hold, and who hears of their progress.
const made = { url: null, bytes: null, draftBytes: null, file: null };
const listeners = { opening: () => {}, cutting: () => {} };

// The workers run this page's own script, which starts the worker's part off the page.
function startWorker() {
    const script = document.getElementById('studio-script');
    const module = document.getElementById('lensmap-module');
    if (!script || !module || !module.textContent.trim()) {
        failure = module ? module.dataset.missing || NoModule : NoModule;
        document.body.dataset.failure = failure;
        return;
    }
    made.url = URL.createObjectURL(new Blob([script.textContent], { type: 'text/javascript' }));
    made.bytes = Uint8Array.from(atob(module.textContent.trim()), (c) => c.charCodeAt(0));
    // lensdraft.wasm, for Place camera and Draft areas; a studio without it has none.
    const draftModule = document.getElementById('lensdraft-module');
    made.draftBytes = Uint8Array.from(atob(draftModule ? draftModule.textContent.trim() : ''), (c) => c.charCodeAt(0));
    for (const role of ['main', 'spare'])
        makeWorker(role, false);
}

// A worker of the role; again is true for one that replaces a stopped one, which holds
// the LS file again and counts as ready, its messages waiting in order for the module.
function makeWorker(role, again) {
    const worker = { role, port: new Worker(made.url), ready: again, busy: false, holding: false, openWaiters: [], runs: new Set() };
    worker.port.onmessage = (event) => receive(worker, event.data);
    worker.port.postMessage({ kind: 'module', bytes: made.bytes.slice(), draftBytes: made.draftBytes.slice() });
    workers[role] = worker;
    if (again && made.file && (role === 'main' || made.file.size <= SpareLimit))
        worker.port.postMessage({ kind: 'hold', file: made.file });
}

// Whatever the worker of the role does ends at once: its runs answer stopped, a file it
// opens answers stopped, and a new worker takes its place.
function stop(role) {
    const worker = workers[role];
    if (!worker)
        return;
    worker.port.terminate();
    for (const id of worker.runs) {
        runs.get(id)({ stopped: true });
        runs.delete(id);
    }
    // A file stopped while it opens is not held again.
    if (worker.openWaiters.length)
        made.file = null;
    for (const waiter of worker.openWaiters)
        waiter({ stopped: true });
    makeWorker(role, true);
}

function listen(kind, listener) {
    listeners[kind] = listener;
}

// Why the studio cannot cut, or '' when it can.
function cannotCut() {
    return failure;
}

function receive(worker, message) {
    if (message.kind === 'module') {
        worker.ready = true;
        if (worker.role === 'main')
            document.body.dataset.studio = 'ready';
    } else if (message.kind === 'opened') {
        // Whether the worker holds the whole LS file in memory, for whatever drives the page.
        document.body.dataset.held = String(message.kept);
        worker.openWaiters.shift()(message);
    } else if (message.kind === 'held') {
        worker.holding = true;
    } else if (message.kind === 'ran' || message.kind === 'probed' || message.kind === 'drafted') {
        if (message.kind === 'ran')
            worker.busy = false;
        worker.runs.delete(message.id);
        runs.get(message.id)(message);
        runs.delete(message.id);
    } else if (message.kind === 'progress') {
        document.body.dataset.read = String(message.read);
        listeners.opening(message.read, message.size);
    } else if (message.kind === 'cutting') {
        listeners.cutting(message.id, message.read, message.size, message.blocks);
    } else if (message.kind === 'failed') {
        failure = message.text;
        document.body.dataset.failure = message.text;
    }
}

function ready() {
    return workers.main !== null && workers.main.ready;
}

// Whether the spare worker can cut at once.
function spareIdle() {
    const spare = workers.spare;
    return spare !== null && spare.ready && spare.holding && !spare.busy;
}

// What a file is by its name: 'ls', 'area', or null for a name that does not tell.
function kindByName(name) {
    if (/\.ls$/i.test(name))
        return 'ls';
    if (/\.zdf$/i.test(name))
        return 'area';
    return null;
}

// Answers what was opened: the area file's bytes and text, a note for the user.
// named(field, name) gives the studio the name of each file as soon as it is known;
// ask(file) answers what a file is whose name does not tell: 'ls', 'area', or null to
// leave it unopened.
async function open(list, state, named, ask) {
    if (!list.length)
        return null;
    const result = { note: '' };
    for (const file of list.slice(0, 2)) {
        const kind = kindByName(file.name) || await ask(file);
        if (kind === 'area') {
            named('areaName', file.name);
            result.areaBytes = new Uint8Array(await file.arrayBuffer());
            result.area = T.bytesToText(result.areaBytes);
            result.hash = await hashOf(result.areaBytes);
        } else if (kind === 'ls' && workers.main) {
            named('lsName', file.name);
            made.file = file;
            workers.spare.holding = false;
            if (file.size <= SpareLimit)
                workers.spare.port.postMessage({ kind: 'hold', file });
            const answer = await new Promise((resolve) => {
                workers.main.openWaiters.push(resolve);
                workers.main.port.postMessage({ kind: 'open', file });
            });
            if (answer.stopped) {
                named('lsName', '');
                made.file = null;
                workers.spare.holding = false;
                result.stopped = file.name;
            } else {
                result.demo = true;
            }
        }
    }
    const missing = !state.lsName ? 'the LS file' : state.lines === null && result.area === undefined ? 'the area file' : '';
    result.note = (state.lsName || '?') + ' with ' + (state.areaName || '?') + (missing ? ': open ' + missing + ' too.' : '');
    if (result.stopped)
        result.note = 'Opening ' + result.stopped + ' was stopped. ' + result.note;
    if (failure)
        result.note += ' ' + failure;
    return result;
}

function hasWorker() {
    return Boolean(workers.main);
}

// A cut on the main worker, or on the spare one: the record run on the area bytes and the
// switches as typed; wanted.id names it to the progress.
function run(wanted, lsName, areaName, role = 'main') {
    const worker = workers[role];
    const id = nextRun++;
    wanted.id = id;
    worker.busy = true;
    worker.runs.add(id);
    return new Promise((resolve) => {
        runs.set(id, resolve);
        // The area's bytes go to the worker without a copy: each cut has its own.
        worker.port.postMessage({ kind: 'run', id, area: wanted.area, names: distinctNames(lsName, areaName), switches: wanted.args }, [wanted.area.buffer]);
    });
}

// The reader's answer to an area text of one row, on the main worker, after its cuts.
function probe(area) {
    const id = nextRun++;
    return new Promise((resolve) => {
        runs.set(id, resolve);
        workers.main.runs.add(id);
        workers.main.port.postMessage({ kind: 'probe', id, area });
    });
}

// lensdraft.wasm on the main worker, after its cuts: the camera of the area on row (from 1)
// placed, or with row 0 a draft of the whole file; Stop answers it stopped.
function draft(lsName, areaName, area, row, switches) {
    const id = nextRun++;
    return new Promise((resolve) => {
        runs.set(id, resolve);
        workers.main.runs.add(id);
        workers.main.port.postMessage({ kind: 'draft', id, lsName, areaName, area, row, switches });
    });
}

// The run's three names, in the record run's order (LS file, area file, CAM file): the
// files' own, unless two of them would be one file.
function distinctNames(lsName, areaName) {
    const ls = lsName || 'demo.ls';
    const area = areaName && areaName !== ls ? areaName : 'areas.zdf';
    let cam = ls.replace(/\.[^.]*$/, '') + '.cam';
    if (cam === ls || cam === area || cam + '.lensrun' === area)
        cam = 'studio.cam';
    return [ls, area, cam];
}

function camName(state) {
    return distinctNames(state.lsName, state.areaName)[2];
}

// The edits are kept under the area file's name and the hash of its bytes as opened, so
// that they come back only onto those bytes.
function storageKey(state) {
    return StoragePrefix + state.areaName + '\n' + state.openedHash;
}

// The edits are kept while they differ from the file as opened, switches included. They
// are written once the edits pause, and at once when the page goes: writing the whole text
// at every move of a drag would cost more than the cut on a large file.
const StoreAfter = 500;
const storing = { timer: 0, write: null };

function store(state, text, switches) {
    if (!state.openedHash)
        return;
    const key = storageKey(state);
    const remove = text === state.opened && !switches.length;
    storing.write = () => {
        try {
            if (remove)
                localStorage.removeItem(key);
            else
                localStorage.setItem(key, JSON.stringify({ area: text, switches, lsName: state.lsName }));
        } catch (error) {
            // A browser without room or leave to store keeps the edits for this visit only.
        }
    };
    clearTimeout(storing.timer);
    storing.timer = setTimeout(storeNow, StoreAfter);
}

function storeNow() {
    clearTimeout(storing.timer);
    const write = storing.write;
    storing.write = null;
    if (write)
        write();
}
addEventListener('pagehide', storeNow);

// The edits kept for these bytes, and those kept for other bytes of the same name (an
// earlier version of the file), the latest of them.
function restore(state) {
    const found = { kept: null, other: null, otherKey: null };
    try {
        const kept = localStorage.getItem(storageKey(state));
        found.kept = kept ? JSON.parse(kept) : null;
        const prefix = StoragePrefix + state.areaName + '\n';
        for (let k = 0; k < localStorage.length; ++k) {
            const key = localStorage.key(k);
            if (key.startsWith(prefix) && key !== storageKey(state)) {
                found.other = JSON.parse(localStorage.getItem(key));
                found.otherKey = key;
            }
        }
    } catch (error) {
        // Nothing readable was kept.
    }
    return found;
}

function forget(state, key = storageKey(state)) {
    try {
        localStorage.removeItem(key);
    } catch (error) {
        // Nothing was kept.
    }
}

function download(name, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
}

export {
    startWorker, ready, spareIdle, open, hasWorker, run, probe, draft, stop, listen, cannotCut, camName, store, restore,
    forget, download,
};

// The studio's files: the workers that hold the LS file and run lensmap.wasm, the files the
// user opens, the edits kept in the browser's storage under the opened area file's content,
// and the downloads that save them.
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
const NoModule = 'This page was built without lensmap.wasm, so it cannot cut the script.';

// The workers run this page's own script, which starts the worker's part off the page.
function startWorker() {
    const script = document.getElementById('studio-script');
    const module = document.getElementById('lensmap-module');
    if (!script || !module || !module.textContent.trim()) {
        failure = module ? module.dataset.missing || NoModule : NoModule;
        document.body.dataset.failure = failure;
        return;
    }
    const url = URL.createObjectURL(new Blob([script.textContent], { type: 'text/javascript' }));
    const bytes = Uint8Array.from(atob(module.textContent.trim()), (c) => c.charCodeAt(0));
    for (const role of ['main', 'spare']) {
        const worker = { role, port: new Worker(url), ready: false, busy: false, holding: false, opened: [] };
        worker.port.onmessage = (event) => receive(worker, event.data);
        worker.port.postMessage({ kind: 'module', bytes: bytes.slice() });
        workers[role] = worker;
    }
}

function receive(worker, message) {
    if (message.kind === 'module') {
        worker.ready = true;
        if (worker.role === 'main')
            document.body.dataset.studio = 'ready';
    } else if (message.kind === 'opened') {
        worker.opened.shift()(message);
    } else if (message.kind === 'held') {
        worker.holding = true;
    } else if (message.kind === 'ran' || message.kind === 'probed') {
        if (message.kind === 'ran')
            worker.busy = false;
        runs.get(message.id)(message);
        runs.delete(message.id);
    } else if (message.kind === 'progress') {
        document.body.dataset.read = String(message.read);
    } else if (message.kind === 'failed') {
        failure = message.text;
        document.body.dataset.failure = message.text;
    }
}

function ready() {
    return workers.main !== null && workers.main.ready;
}

function failed() {
    return failure;
}

// Whether the spare worker can cut at once.
function spareIdle() {
    const spare = workers.spare;
    return spare !== null && spare.ready && spare.holding && !spare.busy;
}

function isAreaFile(file, head) {
    if (/\.ls$/i.test(file.name))
        return false;
    if (/\.zdf$/i.test(file.name))
        return true;
    return !/\r\nblock \{\r\n|^block \{\r\n/.test(head);
}

// Answers what was opened: the area file's bytes and text, a note for the user.
// named(field, name) gives the studio the name of each file as soon as it is known.
async function open(list, state, named) {
    if (!list.length)
        return null;
    const result = { note: '' };
    for (const file of list.slice(0, 2)) {
        const head = T.bytesToText(new Uint8Array(await file.slice(0, 65536).arrayBuffer()));
        if (isAreaFile(file, head)) {
            named('areaName', file.name);
            result.areaBytes = new Uint8Array(await file.arrayBuffer());
            result.area = T.bytesToText(result.areaBytes);
            result.hash = await hashOf(result.areaBytes);
        } else if (workers.main) {
            named('lsName', file.name);
            workers.spare.holding = false;
            if (file.size <= SpareLimit)
                workers.spare.port.postMessage({ kind: 'hold', file });
            await new Promise((resolve) => {
                workers.main.opened.push(resolve);
                workers.main.port.postMessage({ kind: 'open', file });
            });
            result.demo = true;
        }
    }
    const missing = !state.lsName ? 'the LS file' : state.lines === null && result.area === undefined ? 'the area file' : '';
    result.note = (state.lsName || '?') + ' with ' + (state.areaName || '?') + (missing ? ': open ' + missing + ' too.' : '');
    if (failure)
        result.note += ' ' + failure;
    return result;
}

function hasWorker() {
    return Boolean(workers.main);
}

// A cut on the main worker, or on the spare one: the record run on the area bytes and the
// switches as typed.
function run(wanted, lsName, areaName, role = 'main') {
    const worker = workers[role];
    const id = nextRun++;
    worker.busy = true;
    return new Promise((resolve) => {
        runs.set(id, resolve);
        worker.port.postMessage({ kind: 'run', id, area: wanted.area, names: distinctNames(lsName, areaName), switches: wanted.args });
    });
}

// The reader's answer to an area text of one row, on the main worker, after its cuts.
function probe(area) {
    const id = nextRun++;
    return new Promise((resolve) => {
        runs.set(id, resolve);
        workers.main.port.postMessage({ kind: 'probe', id, area });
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

// The edits are kept while they differ from the file as opened, switches included.
function store(state, text, switches) {
    if (!state.openedHash)
        return;
    try {
        if (text === state.opened && !switches.length)
            localStorage.removeItem(storageKey(state));
        else
            localStorage.setItem(storageKey(state), JSON.stringify({ area: text, switches, lsName: state.lsName }));
    } catch (error) {
        // A browser without room or leave to store keeps the edits for this visit only.
    }
}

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

export { startWorker, ready, failed, spareIdle, open, hasWorker, run, probe, camName, store, restore, forget, download };

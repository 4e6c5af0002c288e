// The studio's files: the workers that hold the LS file and run lensmith.wasm, the files
// the user opens, the edits kept in the browser's storage under the files' names, and the
// downloads that save them.
import * as T from './studio_text.js';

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

// The workers run this page's own script, which starts the worker's part off the page.
function startWorker() {
    const script = document.getElementById('studio-script');
    const module = document.getElementById('lensmith-module');
    if (!script || !module || !module.textContent.trim()) {
        failure = 'This page was built without lensmith.wasm, so it cannot cut the script.';
        return;
    }
    const url = URL.createObjectURL(new Blob([script.textContent], { type: 'text/javascript' }));
    const bytes = Uint8Array.from(atob(module.textContent.trim()), (c) => c.charCodeAt(0));
    for (const role of ['main', 'spare']) {
        const worker = { role, port: new Worker(url), ready: false, busy: false, holding: false, demoWaiters: [] };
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
    } else if (message.kind === 'demo') {
        worker.demoWaiters.shift()(message);
    } else if (message.kind === 'held') {
        worker.holding = true;
    } else if (message.kind === 'ran') {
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

function askDemo(kind, payload) {
    const main = workers.main;
    return new Promise((resolve) => {
        main.demoWaiters.push(resolve);
        main.port.postMessage({ kind, ...payload });
    });
}

// Answers what was opened: the area file's text, the LS file's demo, a note for the user.
// named(field, name) gives the studio the name of each file as soon as it is known.
async function open(list, state, named) {
    if (!list.length)
        return null;
    const result = { note: '' };
    for (const file of list.slice(0, 2)) {
        const head = T.bytesToText(new Uint8Array(await file.slice(0, 65536).arrayBuffer()));
        if (isAreaFile(file, head)) {
            named('areaName', file.name);
            result.area = T.bytesToText(new Uint8Array(await file.arrayBuffer()));
        } else if (workers.main) {
            named('lsName', file.name);
            workers.spare.holding = false;
            if (file.size <= SpareLimit)
                workers.spare.port.postMessage({ kind: 'hold', file });
            const answer = await askDemo('open', { file, focus: state.focus || '1' });
            result.demo = answer.demo;
        }
    }
    const missing = !state.lsName ? 'the LS file' : state.lines === null && result.area === undefined ? 'the area file' : '';
    result.note = (state.lsName || '?') + ' with ' + (state.areaName || '?') + (missing ? ': open ' + missing + ' too.' : '');
    if (failure)
        result.note += ' ' + failure;
    return result;
}

// The demo read again for another focus entity.
async function demoFor(focus) {
    return (await askDemo('focus', { focus })).demo;
}

function hasWorker() {
    return Boolean(workers.main);
}

// A cut on the main worker, or on the spare one.
function run(wanted, lsName, areaName, role = 'main') {
    const worker = workers[role];
    const id = nextRun++;
    const names = distinctNames(lsName, areaName);
    worker.busy = true;
    return new Promise((resolve) => {
        runs.set(id, resolve);
        worker.port.postMessage({ kind: 'run', id, area: wanted.area, args: [...names, ...wanted.args] });
    });
}

// The run's three names: the files' own, unless two of them would be one file.
function distinctNames(lsName, areaName) {
    const ls = lsName || 'demo.ls';
    const area = areaName && areaName !== ls ? areaName : 'areas.zdf';
    let cam = ls.replace(/\.[^.]*$/, '') + '.cam';
    if (cam === ls || cam === area)
        cam = 'studio.cam';
    return [ls, cam, area];
}

function camName(state) {
    return distinctNames(state.lsName, state.areaName)[1];
}

function storageKey(state) {
    return StoragePrefix + state.lsName + '\n' + state.areaName;
}

// The edits are kept while they differ from the file as opened.
function store(state, text, switches) {
    try {
        if (text === state.opened && !switches.length)
            localStorage.removeItem(storageKey(state));
        else
            localStorage.setItem(storageKey(state), JSON.stringify({ area: text, switches }));
    } catch (error) {
        // A browser without room or leave to store keeps the edits for this visit only.
    }
}

function restore(state) {
    try {
        const kept = localStorage.getItem(storageKey(state));
        return kept ? JSON.parse(kept) : null;
    } catch (error) {
        return null;
    }
}

function forget(state) {
    try {
        localStorage.removeItem(storageKey(state));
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

export { startWorker, ready, spareIdle, open, hasWorker, demoFor, run, camName, store, restore, forget, download };

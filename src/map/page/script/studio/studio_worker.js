// The studio's worker, the page's own script run again off the page: it holds the LS file,
// in memory when it is small enough for a re-cut to skip the disk (or only holds it, as the
// spare worker does), and runs lensmap.wasm's record run on it with the area file and the
// switches it is sent: lensmith's run, its CAM file and the record of it in one pass.
import * as host from '../shared/wasi_host.js';

const SliceSize = 16 << 20;
// LS files up to this size stay in memory; a larger one is read from its file at each run.
const KeepLimit = 512 << 20;
const state = { module: null, file: null, bytes: null };

// The LS file into memory when it fits, slice by slice, telling how far it got.
async function keepDemo() {
    const file = state.file;
    if (file.size > KeepLimit)
        return;
    const keep = new Uint8Array(file.size);
    for (let at = 0; at < file.size; at += SliceSize) {
        keep.set(new Uint8Array(await file.slice(at, at + SliceSize).arrayBuffer()), at);
        postMessage({ kind: 'progress', read: Math.min(at + SliceSize, file.size), size: file.size });
    }
    state.bytes = keep;
}

// The LS file as the run reads it: from memory, or slice by slice from the file.
function lsSource() {
    if (state.bytes)
        return state.bytes;
    if (!state.file)
        return new Uint8Array(0);
    const file = state.file;
    const reader = new FileReaderSync();
    return { size: file.size, read: (offset, length) => new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + length))) };
}

// One record run: names [LS file, area file, CAM file] and the switches as typed.
function recordRun(names, switches, area, ls) {
    const [lsName, areaName, camName] = names;
    const recordName = camName + '.lensrun';
    const ran = host.run(state.module, [lsName, areaName, recordName, ...switches], { [lsName]: ls, [areaName]: area }, 'lensmap');
    return {
        console: ran.console, errors: ran.errors, status: ran.status,
        cam: ran.files[camName] || null, record: ran.files[recordName] || null,
    };
}

async function receive(message) {
    if (message.kind === 'module') {
        state.module = await WebAssembly.compile(message.bytes);
        postMessage({ kind: 'module' });
    } else if (message.kind === 'open') {
        state.file = message.file;
        state.bytes = null;
        await keepDemo();
        postMessage({ kind: 'opened', kept: state.bytes !== null });
    } else if (message.kind === 'hold') {
        state.file = message.file;
        state.bytes = new Uint8Array(await message.file.arrayBuffer());
        postMessage({ kind: 'held' });
    } else if (message.kind === 'run') {
        const begin = performance.now();
        const ran = recordRun(message.names, message.switches, message.area, lsSource());
        ran.ms = performance.now() - begin;
        postMessage({ kind: 'ran', id: message.id, ...ran });
    } else if (message.kind === 'probe') {
        // A number as typed, read by the reader alone: the x of a P line's stay point, in a
        // run on an empty demo.
        const ran = recordRun(['probe.ls', 'probe.zdf', 'probe.cam'], [], message.area, new Uint8Array(0));
        postMessage({ kind: 'probed', id: message.id, ...ran });
    }
}

function start() {
    // One message at a time, in the order sent: a run waits for the demo it needs.
    let queue = Promise.resolve();
    self.onmessage = (event) => {
        queue = queue.then(() => receive(event.data)).catch((error) => postMessage({ kind: 'failed', text: String(error && error.message || error) }));
    };
}

export { start };

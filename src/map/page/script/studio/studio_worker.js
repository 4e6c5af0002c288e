// The studio's worker, the page's own script run again off the page: it reads the LS file in
// slices for the views, keeps it in memory when it is small enough for a re-cut to skip the
// disk (or only holds it, as the spare worker does), and runs lensmith.wasm on it with the
// area file and switches it is sent.
import * as D from './studio_demo.js';
import * as host from '../shared/wasi_host.js';

const SliceSize = 16 << 20;
// LS files up to this size stay in memory; a larger one is read from its file at each run.
const KeepLimit = 512 << 20;
const state = { module: null, file: null, bytes: null, focus: '1' };

async function readDemo(focus) {
    const reader = D.newDemoReader(focus);
    const file = state.file;
    const keep = !state.bytes && file.size <= KeepLimit ? new Uint8Array(file.size) : null;
    for (let at = 0; at < file.size; at += SliceSize) {
        const slice = state.bytes
            ? state.bytes.subarray(at, at + SliceSize)
            : new Uint8Array(await file.slice(at, at + SliceSize).arrayBuffer());
        if (keep)
            keep.set(slice, at);
        D.readSlice(reader, slice);
        postMessage({ kind: 'progress', read: Math.min(at + SliceSize, file.size), size: file.size });
    }
    if (keep)
        state.bytes = keep;
    state.focus = focus;
    return D.finish(reader);
}

// The LS file as the run reads it: from memory, or slice by slice from the file.
function lsSource() {
    if (state.bytes)
        return state.bytes;
    const file = state.file;
    const reader = new FileReaderSync();
    return { size: file.size, read: (offset, length) => new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + length))) };
}

async function receive(message) {
    if (message.kind === 'module') {
        state.module = await WebAssembly.compile(message.bytes);
        postMessage({ kind: 'module' });
    } else if (message.kind === 'open' || message.kind === 'focus') {
        if (message.kind === 'open') {
            state.file = message.file;
            state.bytes = null;
        }
        postMessage({ kind: 'demo', demo: await readDemo(message.focus), kept: state.bytes !== null });
    } else if (message.kind === 'hold') {
        state.file = message.file;
        state.bytes = new Uint8Array(await message.file.arrayBuffer());
        postMessage({ kind: 'held' });
    } else if (message.kind === 'run') {
        const begin = performance.now();
        const [lsName, camName, areaName] = message.args;
        const ran = host.run(state.module, message.args, { [lsName]: lsSource(), [areaName]: message.area });
        postMessage({
            kind: 'ran', id: message.id, console: ran.console, errors: ran.errors, status: ran.status,
            cam: ran.files[camName] || new Uint8Array(0), ms: performance.now() - begin,
        });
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

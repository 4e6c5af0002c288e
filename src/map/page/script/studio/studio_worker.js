// The studio's worker, the page's own script run again off the page: it reads the LS file in
// slices for the views, keeps the slices in memory while the browser gives room for them, so
// that a re-cut skips the disk (or only holds them, as the spare worker does), and runs
// lensmith.wasm on it with the area file and switches it is sent, telling the page how far
// the run has read.
import * as D from './studio_demo.js';
import * as host from '../shared/wasi_host.js';

// The LS file is read, and held, in slices of this size, so that no one block of memory
// need be as large as the file.
const SliceSize = 16 << 20;
// How far a run has read is told at most this often, in bytes.
const ToldEvery = 32 << 20;
// slices: the LS file's bytes in memory, or null when they are not (all) there.
const state = { module: null, file: null, slices: null, focus: '1' };

async function readSlice(file, at) {
    return new Uint8Array(await file.slice(at, at + SliceSize).arrayBuffer());
}

async function readDemo(focus) {
    const reader = D.newDemoReader(focus);
    const file = state.file;
    let kept = state.slices ? null : [];
    for (let at = 0, k = 0; at < file.size; at += SliceSize, ++k) {
        let slice;
        try {
            slice = state.slices ? state.slices[k] : await readSlice(file, at);
        } catch (error) {
            // No room for one more slice: the file is read again at each run instead.
            if (!(error instanceof RangeError) || !kept)
                throw error;
            kept = null;
            slice = await readSlice(file, at);
        }
        if (kept)
            kept.push(slice);
        D.readSlice(reader, slice);
        postMessage({ kind: 'progress', read: Math.min(at + SliceSize, file.size), size: file.size });
    }
    if (kept)
        state.slices = kept;
    state.focus = focus;
    return D.finish(reader);
}

// The whole file in slices, or null when the browser has no room for them.
async function holdAll(file) {
    const slices = [];
    try {
        for (let at = 0; at < file.size; at += SliceSize)
            slices.push(await readSlice(file, at));
    } catch (error) {
        if (!(error instanceof RangeError))
            throw error;
        return null;
    }
    return slices;
}

// The LS file as the run reads it: from the slices in memory, or slice by slice from the
// file; each read tells the page how far the run id has come.
function lsSource(id) {
    const file = state.file;
    const slices = state.slices;
    const reader = slices ? null : new FileReaderSync();
    let told = 0;
    const tell = (reached) => {
        if (reached - told < ToldEvery && reached < file.size)
            return;
        told = reached;
        postMessage({ kind: 'cutting', id, read: reached, size: file.size });
    };
    return {
        size: file.size,
        read(offset, length) {
            tell(offset + length);
            if (length === 0)
                return new Uint8Array(0);
            if (!slices)
                return new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + length)));
            const k = Math.floor(offset / SliceSize);
            const from = offset - k * SliceSize;
            if (from + length <= slices[k].length)
                return slices[k].subarray(from, from + length);
            const joined = new Uint8Array(length);
            for (let put = 0; put < length; ) {
                const slice = slices[Math.floor((offset + put) / SliceSize)];
                const start = (offset + put) % SliceSize;
                const part = slice.subarray(start, Math.min(slice.length, start + length - put));
                joined.set(part, put);
                put += part.length;
            }
            return joined;
        },
    };
}

async function receive(message) {
    if (message.kind === 'module') {
        state.module = await WebAssembly.compile(message.bytes);
        postMessage({ kind: 'module' });
    } else if (message.kind === 'open' || message.kind === 'focus') {
        if (message.kind === 'open') {
            state.file = message.file;
            state.slices = null;
        }
        postMessage({ kind: 'demo', demo: await readDemo(message.focus), kept: state.slices !== null });
    } else if (message.kind === 'hold') {
        state.file = message.file;
        state.slices = null;
        state.slices = await holdAll(message.file);
        postMessage({ kind: 'held', kept: state.slices !== null });
    } else if (message.kind === 'run') {
        const begin = performance.now();
        const [lsName, camName, areaName] = message.args;
        const ran = host.run(state.module, message.args, { [lsName]: lsSource(message.id), [areaName]: message.area });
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

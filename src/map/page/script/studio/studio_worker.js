// The studio's worker, the page's own script run again off the page: it reads the LS file in
// slices and keeps them in memory while the browser gives room for them, so that a re-cut
// skips the disk (or only holds them, as the spare worker does), and runs lensmap.wasm's
// record run on it with the area file and the switches it is sent: lensmith's run, its CAM
// file and the record of it in one pass, telling the page how far the run has read.
import * as host from '../shared/wasi_host.js';
import { takeModule, runDraft } from './studio_draft_run.js';

// The LS file is read, and held, in slices of this size, so that no one block of memory
// need be as large as the file.
const SliceSize = 16 << 20;
// How far a run has read is told at most this often, in bytes.
const ToldEvery = 32 << 20;
// slices: the LS file's bytes in memory, or null when they are not (all) there.
const state = { module: null, file: null, slices: null };

async function readSlice(file, at) {
    return new Uint8Array(await file.slice(at, at + SliceSize).arrayBuffer());
}

// The LS file into memory when it fits, slice by slice, telling how far it got.
async function keepDemo() {
    const file = state.file;
    let kept = [];
    for (let at = 0; at < file.size; at += SliceSize) {
        let slice;
        try {
            slice = await readSlice(file, at);
        } catch (error) {
            // No room for one more slice: the file is read again at each run instead.
            if (!(error instanceof RangeError) || !kept)
                throw error;
            kept = null;
            slice = await readSlice(file, at);
        }
        if (kept)
            kept.push(slice);
        postMessage({ kind: 'progress', read: Math.min(at + SliceSize, file.size), size: file.size });
    }
    state.slices = kept;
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
// file; each read tells the page how far the run id has come, in bytes and in the blocks the
// module says it has played.
function lsSource(id, watched = { blocks: 0 }) {
    if (!state.file)
        return new Uint8Array(0);
    const file = state.file;
    const slices = state.slices;
    const reader = slices ? null : new FileReaderSync();
    let told = 0;
    const tell = (reached) => {
        if (reached - told < ToldEvery && reached < file.size)
            return;
        told = reached;
        postMessage({ kind: 'cutting', id, read: reached, size: file.size, blocks: watched.blocks });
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

// One record run: names [LS file, area file, CAM file] and the switches as typed.
function recordRun(names, switches, area, ls, watched = { blocks: 0 }) {
    const [lsName, areaName, camName] = names;
    const recordName = camName + '.lensrun';
    const watch = { blocks_played: (count) => { watched.blocks = count; } };
    const ran = host.run(state.module, [lsName, areaName, recordName, ...switches], { [lsName]: ls, [areaName]: area }, 'lensmap', watch);
    return {
        console: ran.console, errors: ran.errors, status: ran.status,
        cam: ran.files[camName] || null, record: ran.files[recordName] || null,
    };
}

// The run's bytes go to the page without a copy: the record of a million areas is hundreds
// of megabytes, and nothing here keeps them.
function transferable(ran) {
    return [ran.console, ran.errors, ran.cam, ran.record].filter((bytes) => bytes).map((bytes) => bytes.buffer);
}

async function receive(message) {
    if (message.kind === 'module') {
        state.module = await WebAssembly.compile(message.bytes);
        await takeModule(message.draftBytes || new Uint8Array(0));
        postMessage({ kind: 'module' });
    } else if (message.kind === 'open') {
        state.file = message.file;
        state.slices = null;
        await keepDemo();
        postMessage({ kind: 'opened', kept: state.slices !== null });
    } else if (message.kind === 'hold') {
        state.file = message.file;
        state.slices = null;
        state.slices = await holdAll(message.file);
        postMessage({ kind: 'held', kept: state.slices !== null });
    } else if (message.kind === 'run') {
        const begin = performance.now();
        const watched = { blocks: 0 };
        const ran = recordRun(message.names, message.switches, message.area, lsSource(message.id, watched), watched);
        ran.ms = performance.now() - begin;
        postMessage({ kind: 'ran', id: message.id, ...ran }, transferable(ran));
    } else if (message.kind === 'draft') {
        postMessage({ kind: 'drafted', id: message.id, ...runDraft(message, lsSource()) });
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

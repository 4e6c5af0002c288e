// The worker's runs of lensdraft.wasm: a camera placed for one area, or a draft of the whole
// area file, from the LS file the worker holds. The module is lensdraft itself, so the file
// it writes and the figures on its console are lensdraft's bytes.
import * as host from '../shared/wasi_host.js';

const draft = { module: null };

async function takeModule(bytes) {
    draft.module = bytes.length ? await WebAssembly.compile(bytes) : null;
}

// An output name that is neither input's.
function outputName(names) {
    for (let n = 0; ; ++n) {
        const name = n ? 'draft-' + n + '.zdf' : 'draft.zdf';
        if (!names.includes(name))
            return name;
    }
}

// message: lsName, areaName, area (bytes), row (counted from 1, or 0 for a draft), switches.
function runDraft(message, ls) {
    if (!draft.module)
        return { status: -1, console: '', bytes: null };
    const { lsName, areaName, row, switches } = message;
    const out = outputName([lsName, areaName]);
    const args = row ? [lsName, out, '--place', areaName, String(row), ...switches] : [lsName, out, ...switches];
    const files = { [lsName]: ls };
    if (row)
        files[areaName] = message.area;
    const ran = host.run(draft.module, args, files, 'lensdraft');
    return { status: ran.status, console: ran.console, bytes: ran.status === 0 ? ran.files[out] || null : null };
}

export { takeModule, runDraft };

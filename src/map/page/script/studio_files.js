// The studio's files: the worker that holds the LS file and runs lensmith.wasm, the files
// the user opens, the edits kept in the browser's storage under the files' names, and the
// downloads that save them.
Lensmap.define('studio_files', (need) => {
    const T = need('studio_text');
    const StoragePrefix = 'lensmith-studio:';
    const worker = { port: null, ready: false, runs: new Map(), next: 1, demoWaiters: [], failure: '' };

    // The worker runs this page's own script, which starts the worker's part off the page.
    function startWorker() {
        const script = document.getElementById('studio-script');
        const module = document.getElementById('lensmith-module');
        if (!script || !module || !module.textContent.trim()) {
            worker.failure = 'This page was built without lensmith.wasm, so it cannot cut the script.';
            return;
        }
        const url = URL.createObjectURL(new Blob([script.textContent], { type: 'text/javascript' }));
        worker.port = new Worker(url);
        worker.port.onmessage = (event) => receive(event.data);
        const bytes = Uint8Array.from(atob(module.textContent.trim()), (c) => c.charCodeAt(0));
        worker.port.postMessage({ kind: 'module', bytes }, [bytes.buffer]);
    }

    function receive(message) {
        if (message.kind === 'module') {
            worker.ready = true;
            document.body.dataset.studio = 'ready';
        } else if (message.kind === 'demo') {
            worker.demoWaiters.shift()(message);
        } else if (message.kind === 'ran') {
            worker.runs.get(message.id)(message);
            worker.runs.delete(message.id);
        } else if (message.kind === 'progress') {
            document.body.dataset.read = String(message.read);
        } else if (message.kind === 'failed') {
            worker.failure = message.text;
            document.body.dataset.failure = message.text;
        }
    }

    function ready() {
        return worker.ready;
    }

    function isAreaFile(file, head) {
        if (/\.ls$/i.test(file.name))
            return false;
        if (/\.zdf$/i.test(file.name))
            return true;
        return !/\r\nblock \{\r\n|^block \{\r\n/.test(head);
    }

    function askDemo(kind, payload) {
        return new Promise((resolve) => {
            worker.demoWaiters.push(resolve);
            worker.port.postMessage({ kind, ...payload });
        });
    }

    // Answers what was opened: the area file's text, the LS file's demo, a note for the user.
    async function open(list, state) {
        if (!list.length)
            return null;
        const result = { note: '' };
        for (const file of list.slice(0, 2)) {
            const head = T.bytesToText(new Uint8Array(await file.slice(0, 65536).arrayBuffer()));
            if (isAreaFile(file, head)) {
                state.areaName = file.name;
                result.area = T.bytesToText(new Uint8Array(await file.arrayBuffer()));
            } else if (worker.port) {
                state.lsName = file.name;
                const answer = await askDemo('open', { file, focus: state.focus || '1' });
                result.demo = answer.demo;
            }
        }
        const missing = !state.lsName ? 'the LS file' : state.lines === null && result.area === undefined ? 'the area file' : '';
        result.note = (state.lsName || '?') + ' with ' + (state.areaName || '?') + (missing ? ': open ' + missing + ' too.' : '');
        if (worker.failure)
            result.note += ' ' + worker.failure;
        return result;
    }

    // The focus entity decides the path the views show: a new one reads the demo again.
    async function refocus(focus, state) {
        if (!worker.port || !state.demo || state.focus === focus)
            return;
        state.focus = focus;
        state.demo = (await askDemo('focus', { focus })).demo;
    }

    function run(wanted, lsName, areaName) {
        const id = worker.next++;
        const names = distinctNames(lsName, areaName);
        return new Promise((resolve) => {
            worker.runs.set(id, resolve);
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

    return { startWorker, ready, open, refocus, run, camName, store, restore, forget, download };
});

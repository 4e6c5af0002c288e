// The studio's progress line: how much of the LS file is read while it opens, and, for a cut
// that takes longer than a moment, how much of it lensmap.wasm's record run has read and how
// many blocks it has cut; with a button that stops the work.
import { element } from '../shared/dom.js';

// A cut shorter than this shows no progress: it would only flicker.
const ShowAfter = 300;

function sizeText(bytes) {
    return bytes >= 1e9 ? (bytes / 1e9).toFixed(2) + ' GB' : (bytes / 1e6).toFixed(1) + ' MB';
}

// onStop() is called when the user stops what runs.
function makeProgress(onStop) {
    const text = element('span', { id: 'progress-text' });
    const bar = element('progress', { id: 'progress-bar', max: '1', value: '0' });
    const stop = element('button', { id: 'stop', type: 'button', title: 'Stop (Escape)' }, 'Stop');
    const box = element('div', { id: 'progress', role: 'status', hidden: '' }, text, bar, stop);
    stop.addEventListener('click', () => onStop());

    function show(kind, words, read, size) {
        box.hidden = false;
        box.dataset.kind = kind;
        box.dataset.read = String(read);
        box.dataset.size = String(size);
        text.textContent = words;
        bar.value = size > 0 ? Math.min(read / size, 1) : 0;
    }

    function opening(name, read, size) {
        show('opening', 'Opening ' + name + ': ' + sizeText(read) + ' of ' + sizeText(size) + ' read', read, size);
    }

    // read of size bytes of the LS file read by the cut's record run, and its blocks played;
    // obsolete, whether a newer edit waits to be cut after it.
    function cutting(read, size, blocks, obsolete) {
        if (obsolete) {
            show('cutting', 'Cutting an older edit; the latest is cut next', read, size);
            return;
        }
        if (size === 0) {
            show('cutting', 'Cutting: lensmap.wasm starts on the LS file', 0, 0);
            return;
        }
        const cut = ', ' + blocks.toLocaleString('en-US') + (blocks === 1 ? ' block' : ' blocks') + ' cut';
        show('cutting', read >= size ? 'Cutting: the LS file is read' + cut + '; writing the script'
            : 'Cutting: ' + sizeText(read) + ' of ' + sizeText(size) + ' read' + cut, read, size);
    }

    function hide() {
        box.hidden = true;
        box.dataset.kind = '';
    }

    return { box, opening, cutting, hide, isShown: () => !box.hidden, kind: () => box.dataset.kind };
}

export { makeProgress, ShowAfter };

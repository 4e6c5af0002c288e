// The studio's panes resized by their splitters, by pointer or by arrow keys, and the sizes
// kept in the browser for the next visit: the width of the panel beside the views and the
// share of the view from above in the views' height.
import { element } from '../shared/dom.js';

const StorageKey = 'lensmith-studio-layout';
const Limits = { panel: [220, 640], top: [0.2, 0.8] };
const sizes = { panel: 300, top: 0.62 };

function load() {
    try {
        const kept = JSON.parse(localStorage.getItem(StorageKey) || '{}');
        for (const name of Object.keys(sizes))
            if (typeof kept[name] === 'number' && Number.isFinite(kept[name]))
                sizes[name] = clamp(name, kept[name]);
    } catch (error) {
        // Nothing kept, or no leave to read it: the sizes stay as they are.
    }
}

function keep() {
    try {
        localStorage.setItem(StorageKey, JSON.stringify(sizes));
    } catch (error) {
        // A browser without room or leave to store keeps the sizes for this visit only.
    }
}

function clamp(name, value) {
    return Math.min(Math.max(value, Limits[name][0]), Limits[name][1]);
}

function apply(root) {
    root.style.setProperty('--panel-width', sizes.panel + 'px');
    root.style.setProperty('--top-share', String(sizes.top));
}

// A splitter of the size name: across is true for one that moves left and right. The
// panel grows as its splitter moves left; the top view as its splitter moves down.
function makeSplitter(root, name, label, changed) {
    const across = name === 'panel';
    const splitter = element('div', {
        class: 'splitter ' + (across ? 'across' : 'down'), role: 'separator', tabindex: '0', 'aria-label': label,
        'aria-orientation': across ? 'vertical' : 'horizontal', 'data-size': name,
    });
    const set = (value) => {
        sizes[name] = clamp(name, value);
        splitter.setAttribute('aria-valuenow', String(Math.round(name === 'top' ? sizes.top * 100 : sizes.panel)));
        apply(root);
        changed();
    };
    let drag = null;
    splitter.addEventListener('pointerdown', (event) => {
        splitter.setPointerCapture(event.pointerId);
        const box = splitter.parentElement.getBoundingClientRect();
        drag = { x: event.clientX, y: event.clientY, start: sizes[name], height: box.height };
        event.preventDefault();
    });
    splitter.addEventListener('pointermove', (event) => {
        if (!drag)
            return;
        set(across ? drag.start - (event.clientX - drag.x) : drag.start + (event.clientY - drag.y) / Math.max(drag.height, 1));
    });
    const end = () => {
        if (drag)
            keep();
        drag = null;
    };
    splitter.addEventListener('pointerup', end);
    splitter.addEventListener('pointercancel', end);
    splitter.addEventListener('keydown', (event) => {
        const step = { ArrowLeft: 1, ArrowRight: -1, ArrowUp: -1, ArrowDown: 1 }[event.key];
        if (step === undefined || (across !== (event.key === 'ArrowLeft' || event.key === 'ArrowRight')))
            return;
        event.preventDefault();
        event.stopPropagation();
        set(sizes[name] + step * (across ? 16 : 0.04));
        keep();
    });
    return splitter;
}

export { load, apply, makeSplitter, sizes };

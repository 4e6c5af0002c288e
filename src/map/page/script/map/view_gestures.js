// A view under the pointer: the wheel zooms around the pointer, dragging pans, and the
// pointer at rest is told what it is over. However many events come, the view is drawn
// again once a frame.
import { markMoved, zoomAround, panBy } from '../shared/plan_view.js';
import { hoverText } from './hover.js';

// redraw() after zooms and pans, panned() after a drag.
function listenToView(view, redraw, panned) {
    const canvas = view.canvas;
    let pending = false;
    const changed = () => {
        markMoved(view);
        if (pending)
            return;
        pending = true;
        requestAnimationFrame(() => {
            pending = false;
            redraw();
        });
    };
    canvas.addEventListener('wheel', (event) => {
        event.preventDefault();
        const ratio = canvas.width / canvas.clientWidth;
        const [x, y] = [event.offsetX * ratio, event.offsetY * ratio];
        zoomAround(view, x, y, Math.exp(-event.deltaY * 0.0015));
        changed();
    }, { passive: false });
    let drag = null;
    canvas.addEventListener('pointerdown', (event) => {
        drag = { x: event.clientX, y: event.clientY };
        canvas.setPointerCapture(event.pointerId);
    });
    canvas.addEventListener('pointermove', (event) => {
        if (!drag) {
            const ratio = canvas.width / canvas.clientWidth;
            canvas.title = hoverText(view, event.offsetX * ratio, event.offsetY * ratio);
            return;
        }
        const ratio = canvas.width / canvas.clientWidth;
        panBy(view, (event.clientX - drag.x) * ratio, (event.clientY - drag.y) * ratio);
        drag = { x: event.clientX, y: event.clientY };
        panned();
        changed();
    });
    canvas.addEventListener('pointerup', () => { drag = null; });
}

export { listenToView };

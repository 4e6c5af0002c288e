// A view under the pointer: the wheel zooms around the pointer, dragging pans, and the
// pointer at rest is told what it is over. However many events come, the view is drawn
// again once a frame.
Lensmap.define('view_gestures', (need) => {
    const { toWorld } = need('plan_view');
    const { hoverText } = need('hover');

    // redraw() after zooms and pans, panned() after a drag.
    function listenToView(view, redraw, panned) {
        const canvas = view.canvas;
        let pending = false;
        const changed = () => {
            if (!view.dirty)
                view.moved = true;
            view.dirty = true;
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
            const before = toWorld(view, x, y);
            view.scale *= Math.exp(-event.deltaY * 0.0015);
            const after = toWorld(view, x, y);
            view.centre = [view.centre[0] + before[0] - after[0], view.centre[1] + before[1] - after[1]];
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
            view.centre = [view.centre[0] - ((event.clientX - drag.x) * ratio) / view.scale,
                view.centre[1] + ((event.clientY - drag.y) * ratio) / view.scale];
            drag = { x: event.clientX, y: event.clientY };
            panned();
            changed();
        });
        canvas.addEventListener('pointerup', () => { drag = null; });
    }

    return { listenToView };
});

// The timeline: the shots as bands in their camera's colour, a mark at every cut and one at
// the time shown; dragging along it seeks.
Lensmap.define('timeline', (need) => {
    const data = need('page_data');
    const { element } = need('dom');
    const { pixelSize } = need('plan_view');
    const { cameraColour } = need('names');
    const canvas = element('canvas', { id: 'timeline' });
    const margin = 8;
    // The bands and cut marks, drawn once for each size of the canvas.
    let layer = null;

    function span() {
        return Math.max(data.end - data.start, 1e-9);
    }

    function timelineX(t) {
        return margin + ((t - data.start) / span()) * (canvas.width - 2 * margin);
    }

    function timelineTime(x) {
        const share = (x - margin) / Math.max(canvas.width - 2 * margin, 1);
        return Math.min(data.end, Math.max(data.start, data.start + share * span()));
    }

    function resize() {
        const [w, h] = pixelSize(canvas);
        if (canvas.width !== w || canvas.height !== h) {
            canvas.width = w;
            canvas.height = h;
            layer = null;
        }
    }

    function drawLayer() {
        layer = document.createElement('canvas');
        layer.width = canvas.width;
        layer.height = canvas.height;
        const context = layer.getContext('2d');
        const h = layer.height;
        context.fillStyle = '#f4f4f4';
        context.fillRect(0, 0, layer.width, h);
        const shots = data.shots;
        shots.forEach((shot, i) => {
            const end = i + 1 < shots.length ? shots[i + 1].start : data.end;
            const x1 = timelineX(Math.max(shot.start, data.start));
            const x2 = timelineX(Math.min(end, data.end));
            context.fillStyle = cameraColour(shot.camera);
            context.globalAlpha = 0.35;
            context.fillRect(x1, h * 0.35, Math.max(x2 - x1, 0.5), h * 0.4);
            context.globalAlpha = 1;
            if (i > 0)
                context.fillRect(Math.round(x1) - 1, h * 0.1, 2, h * 0.8);
        });
    }

    function draw(t) {
        if (!layer)
            drawLayer();
        const context = canvas.getContext('2d');
        context.drawImage(layer, 0, 0);
        const x = timelineX(t);
        context.fillStyle = '#000000';
        context.fillRect(Math.round(x) - 1, 0, 3, canvas.height);
    }

    // seek(t) for every place the pointer presses or drags to.
    function listen(seek) {
        let scrubbing = false;
        const scrub = (event) => {
            const ratio = canvas.width / canvas.clientWidth;
            seek(timelineTime(event.offsetX * ratio));
        };
        canvas.addEventListener('pointerdown', (event) => {
            scrubbing = true;
            canvas.setPointerCapture(event.pointerId);
            scrub(event);
        });
        canvas.addEventListener('pointermove', (event) => { if (scrubbing) scrub(event); });
        canvas.addEventListener('pointerup', () => { scrubbing = false; });
    }

    // The bands drawn again for new shots.
    function refresh() {
        layer = null;
    }

    return { canvas, resize, draw, listen, refresh };
});

// Drawing the views from above and from the side: the grid, the areas, the path, the
// flights, the cameras and the cut marks on the view's layer, and over it the moment: the
// active camera, its line of sight, the tracked projectile and the entity.
Lensmap.define('plan_drawing', (need) => {
    const data = need('page_data');
    const { positionAt } = need('film');
    const { toScreen, toWorld, gridStep } = need('plan_view');
    const { chaseCamera, cameraColour, cameraLabel } = need('names');
    const Highlight = '#ffcc00';

    function drawGrid(context, view) {
        const [w, h] = [view.canvas.width, view.canvas.height];
        const step = gridStep(view);
        const [left, top] = toWorld(view, 0, 0);
        const [right, bottom] = toWorld(view, w, h);
        context.strokeStyle = '#e4e4e4';
        context.fillStyle = '#8a8a8a';
        context.lineWidth = 1;
        context.font = '11px sans-serif';
        context.beginPath();
        for (let x = Math.ceil(left / step) * step; x <= right; x += step) {
            const sx = Math.round(w / 2 + (x - view.centre[0]) * view.scale) + 0.5;
            context.moveTo(sx, 0);
            context.lineTo(sx, h);
            context.fillText(String(Math.round(x * 1000) / 1000), sx + 2, h - 4);
        }
        for (let y = Math.ceil(bottom / step) * step; y <= top; y += step) {
            const sy = Math.round(h / 2 - (y - view.centre[1]) * view.scale) + 0.5;
            context.moveTo(0, sy);
            context.lineTo(w, sy);
            context.fillText(String(Math.round(y * 1000) / 1000), 2, sy - 2);
        }
        context.stroke();
    }

    function drawAreas(context, view) {
        context.lineWidth = 1;
        context.font = '11px sans-serif';
        for (const area of data.areas) {
            const colour = cameraColour(area.camera);
            context.strokeStyle = colour;
            context.fillStyle = colour + '22';
            context.beginPath();
            let label;
            if (area.kind === 'box') {
                const [x1, y1] = toScreen(view, area.a);
                const [x2, y2] = toScreen(view, area.b);
                context.rect(Math.min(x1, x2), Math.min(y1, y2), Math.abs(x2 - x1), Math.abs(y2 - y1));
                label = [Math.min(x1, x2) + 3, Math.min(y1, y2) + 12];
            } else {
                // The number goes inside the top of the circle, as in the SVG: at the centre
                // it would lie under the view point of a camera that looks there.
                const [x, y] = toScreen(view, area.a);
                const radius = Math.abs(area.b[0]) * view.scale;
                context.arc(x, y, radius, 0, 2 * Math.PI);
                label = [x - 4, y - radius + Math.min(14, radius)];
            }
            context.fill();
            context.stroke();
            context.fillStyle = colour;
            const cameraText = cameraLabel(area.camera);
            context.fillText(String(area.line) + (cameraText ? ' ' + cameraText : ''), label[0], label[1]);
        }
    }

    function drawCross(context, x, y, size) {
        context.moveTo(x - size, y - size);
        context.lineTo(x + size, y + size);
        context.moveTo(x - size, y + size);
        context.lineTo(x + size, y - size);
    }

    function drawCameras(context, view) {
        data.cameras.forEach((camera) => {
            const [sx, sy] = toScreen(view, camera.stay);
            context.strokeStyle = camera.colour;
            context.lineWidth = 1;
            context.setLineDash([4, 3]);
            context.beginPath();
            for (const point of camera.views) {
                const [vx, vy] = toScreen(view, point);
                context.moveTo(sx, sy);
                context.lineTo(vx, vy);
            }
            context.stroke();
            context.setLineDash([]);
            context.lineWidth = 2;
            context.beginPath();
            for (const point of camera.views) {
                const [vx, vy] = toScreen(view, point);
                drawCross(context, vx, vy, 4);
            }
            context.stroke();
            context.fillStyle = camera.colour;
            context.beginPath();
            context.arc(sx, sy, 5, 0, 2 * Math.PI);
            context.fill();
            if (camera.label) {
                // A white edge keeps the label readable over the path, as in the SVG.
                context.font = 'bold 11px sans-serif';
                context.strokeStyle = '#fff';
                context.lineWidth = 3;
                context.strokeText(camera.label, sx + 8, sy - 6);
                context.fillText(camera.label, sx + 8, sy - 6);
            }
        });
    }

    // The path in stretches of one camera each; a stretch ends at the block that cut.
    function drawPath(context, view) {
        const path = data.path;
        const count = path.t.length;
        context.lineWidth = 2;
        context.lineJoin = 'round';
        let k = 0;
        while (k < count - 1) {
            const camera = path.camera[k];
            context.strokeStyle = cameraColour(camera);
            context.beginPath();
            context.moveTo(...toScreen(view, [path.x[k], path.y[k], path.z[k]]));
            while (k < count - 1 && path.camera[k] === camera) {
                ++k;
                context.lineTo(...toScreen(view, [path.x[k], path.y[k], path.z[k]]));
            }
            context.stroke();
        }
    }

    function drawFlights(context, view) {
        context.strokeStyle = '#000000';
        context.lineWidth = 1.5;
        context.setLineDash([5, 3]);
        for (const flight of data.flights) {
            context.beginPath();
            flight.points.forEach((point, i) => {
                const [x, y] = toScreen(view, point);
                if (i === 0)
                    context.moveTo(x, y);
                else
                    context.lineTo(x, y);
            });
            context.stroke();
        }
        context.setLineDash([]);
    }

    function drawCutMarks(context, view) {
        context.lineWidth = 2;
        for (let i = 1; i < data.shots.length; ++i) {
            const [x, y] = toScreen(view, positionAt(data.path, data.shots[i].start));
            context.beginPath();
            context.arc(x, y, 5, 0, 2 * Math.PI);
            context.strokeStyle = '#333333';
            context.stroke();
            context.beginPath();
            context.arc(x, y, 3.5, 0, 2 * Math.PI);
            context.strokeStyle = '#ffffff';
            context.stroke();
        }
    }

    // What does not move is drawn once for each zoom and pan, onto the view's own layer.
    function drawLayer(view) {
        const layer = view.layer;
        layer.width = view.canvas.width;
        layer.height = view.canvas.height;
        const context = layer.getContext('2d');
        context.fillStyle = '#ffffff';
        context.fillRect(0, 0, layer.width, layer.height);
        drawGrid(context, view);
        drawAreas(context, view);
        drawPath(context, view);
        drawFlights(context, view);
        drawCameras(context, view);
        drawCutMarks(context, view);
        view.dirty = false;
    }

    function drawViewNow(view, shot, position, flight, target) {
        if (view.dirty)
            drawLayer(view);
        const context = view.canvas.getContext('2d');
        context.drawImage(view.layer, 0, 0);
        const [ex, ey] = toScreen(view, position);
        if (shot.camera >= 0) {
            const [sx, sy] = toScreen(view, data.cameras[shot.camera].stay);
            if (target) {
                const [tx, ty] = toScreen(view, target.point);
                context.strokeStyle = Highlight;
                context.lineWidth = 3;
                context.beginPath();
                context.moveTo(sx, sy);
                context.lineTo(tx, ty);
                context.stroke();
            }
            context.strokeStyle = Highlight;
            context.lineWidth = 5;
            context.beginPath();
            context.arc(sx, sy, 11, 0, 2 * Math.PI);
            context.stroke();
        } else {
            // The eyes or the chase camera ride with the entity.
            context.strokeStyle = data.defaultColour;
            context.lineWidth = 3;
            context.beginPath();
            context.arc(ex, ey, 13, 0, 2 * Math.PI);
            context.stroke();
            context.fillStyle = '#333333';
            context.font = 'bold 12px sans-serif';
            context.fillText(chaseCamera() ? 'chase' : 'eyes', ex + 15, ey - 8);
        }
        if (flight) {
            const [px, py] = toScreen(view, flight.point);
            context.fillStyle = '#d00000';
            context.beginPath();
            context.moveTo(px, py - 6);
            context.lineTo(px + 6, py);
            context.lineTo(px, py + 6);
            context.lineTo(px - 6, py);
            context.closePath();
            context.fill();
        }
        context.fillStyle = '#111111';
        context.strokeStyle = '#ffffff';
        context.lineWidth = 2;
        context.beginPath();
        context.arc(ex, ey, 6, 0, 2 * Math.PI);
        context.fill();
        context.stroke();
    }

    return { drawLayer, drawViewNow };
});

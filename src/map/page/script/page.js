// The page itself: builds its parts from the data, draws the views from above and from the
// side, the camera's eye and the timeline, plays the film and follows the address fragment.
'use strict';

(() => {
    const L = LensmapLogic;
    const data = JSON.parse(document.getElementById('lensmap-data').textContent);
    const shots = data.shots;
    const Highlight = '#ffcc00';
    const EyeBackground = '#16202a';
    const Speeds = [0.25, 0.5, 1, 2, 4, 8];
    const chaseCamera = data.defaultView !== 'eyes';

    const state = {
        time: data.start,
        playing: false,
        speed: 1,
        shot: 0,
        sideAxis: 0,
        lastFrame: null,
        chain: 0,
        lastFragment: 0,
        draws: 0,
        drawTotal: 0,
        drawLongest: 0,
        drawsOverFrame: 0,
    };

    // Parts of the page.

    function element(tag, attributes, ...children) {
        const node = document.createElement(tag);
        for (const [name, value] of Object.entries(attributes || {}))
            node.setAttribute(name, value);
        for (const child of children)
            node.append(child);
        return node;
    }

    function cameraColour(camera) {
        return camera < 0 ? data.defaultColour : data.cameras[camera].colour;
    }

    // "S3" where the camera shares its colour with others, else empty.
    function cameraLabel(camera) {
        return camera < 0 ? '' : data.cameras[camera].label;
    }

    function cameraName(camera) {
        if (camera < 0)
            return 'default view (' + data.defaultView + ')';
        const label = cameraLabel(camera);
        return (label ? label + ': ' : '') + 'area line ' + data.cameras[camera].lines.join(', ');
    }

    function pointText(point) {
        return '(' + point.map((v) => String(Math.round(v * 100) / 100)).join(', ') + ')';
    }

    function lookName(shot) {
        if (shot.camera < 0)
            return 'where the ' + (chaseCamera ? 'chase camera looks' : 'player looks');
        if (shot.lookPoint)
            return 'view point ' + pointText(shot.lookPoint);
        if (String(shot.lookEntity) === data.focus)
            return 'entity ' + data.focus;
        return 'projectile ' + shot.lookEntity;
    }

    const topCanvas = element('canvas', { id: 'top-canvas' });
    const sideCanvas = element('canvas', { id: 'side-canvas' });
    const eyeCanvas = element('canvas', { id: 'eye-canvas', width: '320', height: '200' });
    const eyeNote = element('p', { id: 'eye-note' });
    const now = element('div', { id: 'now' });
    const playButton = element('button', { id: 'play', type: 'button', title: 'Play or pause (space bar)' }, 'Play');
    const previousButton = element('button', { id: 'previous-cut', type: 'button', title: 'Previous cut (left arrow)' }, '\u25c0 Cut');
    const nextButton = element('button', { id: 'next-cut', type: 'button', title: 'Next cut (right arrow)' }, 'Cut \u25b6');
    const fitButton = element('button', { id: 'fit', type: 'button', title: 'Show everything' }, 'Fit');
    const speedSelect = element('select', { id: 'speed', title: 'Playing speed' });
    for (const speed of Speeds)
        speedSelect.append(element('option', { value: String(speed) }, speed + '\u00d7'));
    speedSelect.value = '1';
    const axisSelect = element('select', { id: 'side-axis', title: 'The side view shows this axis against z' });
    axisSelect.append(element('option', { value: '0' }, 'x against z'), element('option', { value: '1' }, 'y against z'));
    const timeLabel = element('output', { id: 'time' });
    const timelineCanvas = element('canvas', { id: 'timeline' });
    const shotBody = element('tbody');
    const shotBox = element('div', { id: 'shot-box' },
        element('table', { id: 'shots' },
            element('thead', {}, element('tr', {}, ...['Shot', 'Start', 'Length', 'Camera', 'Looks at'].map((h) => element('th', {}, h)))),
            shotBody));
    const checkList = element('ul', { id: 'checks' });

    function buildPage() {
        const files = data.lsName + ' with ' + data.areaName + ', switches: ' + data.switches;
        document.body.append(
            element('header', {},
                element('h1', {}, 'Lensmap'),
                element('p', { class: 'files' }, files),
                element('p', { class: 'summary' }, data.summary)),
            element('main', {},
                element('section', { id: 'views' },
                    element('div', { class: 'view', id: 'top-view' },
                        element('div', { class: 'view-head' }, element('span', {}, 'From above: x right, y up'), fitButton),
                        topCanvas),
                    element('div', { class: 'view', id: 'side-view' },
                        element('div', { class: 'view-head' }, element('span', {}, 'From the side:'), axisSelect),
                        sideCanvas)),
                element('aside', {},
                    element('div', { id: 'eye' }, element('div', { class: 'view-head' }, 'Camera\u2019s eye'), eyeCanvas, eyeNote),
                    now),
                element('section', { id: 'player' },
                    element('div', { class: 'controls' }, previousButton, playButton, nextButton, speedSelect, timeLabel),
                    timelineCanvas),
                element('section', { id: 'lists' },
                    element('div', {}, element('h2', {}, 'Shots'), shotBox),
                    element('div', {}, element('h2', {}, 'Checks'), checkList))));
        shots.forEach((shot, i) => {
            const swatch = element('span', { class: 'swatch', style: 'background:' + cameraColour(shot.camera) });
            const row = element('tr', { 'data-shot': String(i + 1) },
                element('td', {}, String(i + 1)),
                element('td', {}, shot.time),
                element('td', {}, shot.length.toFixed(2) + ' s'),
                element('td', {}, swatch, cameraName(shot.camera)),
                element('td', {}, lookName(shot)));
            row.title = shot.lines || 'the CAM file\u2019s header lines';
            shotBody.append(row);
        });
        // One listener for all the rows, however many shots there are.
        shotBody.addEventListener('click', (event) => {
            const row = event.target.closest('tr');
            if (row)
                seek(shots[Number(row.dataset.shot) - 1].start);
        });
        for (const check of data.shotChecks) {
            shotBody.children[check.shot].classList.add('flagged');
            const item = element('li', { class: 'shot-check' }, L.timeText(check.time) + ': ' + check.text);
            item.addEventListener('click', () => seek(check.time));
            checkList.append(item);
        }
        for (const check of data.areaChecks)
            checkList.append(element('li', { class: 'area-check' }, check));
        if (!checkList.children.length)
            checkList.append(element('li', {}, 'No findings.'));
    }

    // The views from above and from the side: one scale for both of their axes.

    function makeView(canvas, axes) {
        return { canvas, axes, scale: 1, centre: [0, 0], layer: document.createElement('canvas'), dirty: true };
    }
    const topView = makeView(topCanvas, [0, 1]);
    const sideView = makeView(sideCanvas, [0, 2]);
    const views = [topView, sideView];

    function pixelSize(canvas) {
        const ratio = window.devicePixelRatio || 1;
        return [Math.max(1, Math.round(canvas.clientWidth * ratio)), Math.max(1, Math.round(canvas.clientHeight * ratio))];
    }

    function toScreen(view, point) {
        const [w, h] = [view.canvas.width, view.canvas.height];
        return [w / 2 + (point[view.axes[0]] - view.centre[0]) * view.scale,
            h / 2 - (point[view.axes[1]] - view.centre[1]) * view.scale];
    }

    function toWorld(view, x, y) {
        const [w, h] = [view.canvas.width, view.canvas.height];
        return [view.centre[0] + (x - w / 2) / view.scale, view.centre[1] - (y - h / 2) / view.scale];
    }

    // Everything drawn, in level units: areas, cameras, view points, path and flights.
    const bounds = (() => {
        const low = [Infinity, Infinity, Infinity];
        const high = [-Infinity, -Infinity, -Infinity];
        const add = (p) => { for (let a = 0; a < 3; ++a) { low[a] = Math.min(low[a], p[a]); high[a] = Math.max(high[a], p[a]); } };
        for (const area of data.areas) {
            if (area.kind === 'box') {
                add(area.a);
                add(area.b);
            } else {
                const r = Math.abs(area.b[0]);
                add(area.a.map((v) => v - r));
                add(area.a.map((v) => v + r));
            }
        }
        for (const camera of data.cameras) {
            add(camera.stay);
            camera.views.forEach(add);
        }
        for (let k = 0; k < data.path.t.length; ++k)
            add([data.path.x[k], data.path.y[k], data.path.z[k]]);
        for (const flight of data.flights)
            flight.points.forEach(add);
        if (low[0] === Infinity)
            return { low: [-100, -100, -100], high: [100, 100, 100] };
        return { low, high };
    })();

    function fit(view) {
        const [a, b] = view.axes;
        const [w, h] = [view.canvas.width, view.canvas.height];
        const spanA = Math.max(bounds.high[a] - bounds.low[a], 1);
        const spanB = Math.max(bounds.high[b] - bounds.low[b], 1);
        view.scale = Math.min((w * 0.9) / spanA, (h * 0.9) / spanB);
        view.centre = [(bounds.high[a] + bounds.low[a]) / 2, (bounds.high[b] + bounds.low[b]) / 2];
        view.dirty = true;
    }

    function sizeCanvases() {
        for (const view of views) {
            const [w, h] = pixelSize(view.canvas);
            if (view.canvas.width !== w || view.canvas.height !== h) {
                view.canvas.width = w;
                view.canvas.height = h;
                fit(view);
            }
        }
        const [w, h] = pixelSize(timelineCanvas);
        if (timelineCanvas.width !== w || timelineCanvas.height !== h) {
            timelineCanvas.width = w;
            timelineCanvas.height = h;
            timelineLayer = null;
        }
    }

    function gridStep(view) {
        const units = 80 / view.scale;
        const power = Math.pow(10, Math.floor(Math.log10(units)));
        for (const factor of [1, 2, 5, 10])
            if (factor * power >= units)
                return factor * power;
        return 10 * power;
    }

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
        for (let i = 1; i < shots.length; ++i) {
            const [x, y] = toScreen(view, L.positionAt(data.path, shots[i].start));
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
            context.fillText(chaseCamera ? 'chase' : 'eyes', ex + 15, ey - 8);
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

    // The camera's eye: what the active camera sees, in wireframe.

    const FieldOfView = 90;
    const areaEdges = data.areas.map((area) => ({
        colour: cameraColour(area.camera),
        edges: area.kind === 'box' ? L.boxEdges(area.a, area.b) : L.sphereEdges(area.a, Math.abs(area.b[0]), 24),
    }));

    function strokeEdges(context, basis, edges, width, height) {
        const [spreadX, spreadY] = L.eyeSpread(width, height, FieldOfView);
        for (const [a, b] of edges) {
            const segment = L.clipSegment(L.toEye(basis, a), L.toEye(basis, b), spreadX, spreadY);
            if (!segment)
                continue;
            context.moveTo(...L.projectEye(segment[0], width, height, FieldOfView));
            context.lineTo(...L.projectEye(segment[1], width, height, FieldOfView));
        }
    }

    function drawEye(shot, position, flight, target) {
        const context = eyeCanvas.getContext('2d');
        const [w, h] = [eyeCanvas.width, eyeCanvas.height];
        context.fillStyle = EyeBackground;
        context.fillRect(0, 0, w, h);
        if (shot.camera < 0) {
            eyeNote.textContent = chaseCamera
                ? 'The chase camera follows the entity (' + data.defaultView + '); no fixed camera is on.'
                : 'The player\u2019s own eyes are on; no fixed camera is on.';
            context.fillStyle = '#c8d0d8';
            context.font = '14px sans-serif';
            context.fillText(chaseCamera ? 'Chase camera' : 'Player\u2019s eyes', 12, 24);
            return;
        }
        const stay = data.cameras[shot.camera].stay;
        const basis = target ? L.eyeBasis(stay, target.point) : null;
        if (!basis) {
            eyeNote.textContent = 'The camera looks at entity ' + shot.lookEntity + ', which is not in the demo now.';
            return;
        }
        context.lineWidth = 1;
        for (const area of areaEdges) {
            context.strokeStyle = area.colour;
            context.beginPath();
            strokeEdges(context, basis, area.edges, w, h);
            context.stroke();
        }
        const [low, high] = L.playerBox(position);
        const figure = L.boxEdges(low, high);
        context.strokeStyle = '#ffffff';
        context.lineWidth = 2;
        context.beginPath();
        strokeEdges(context, basis, figure, w, h);
        context.stroke();
        // How large the player is in frame, and whether it is in frame at all.
        const centre = L.toEye(basis, position);
        let inFrame = false;
        if (centre[2] > 1) {
            const [x, y] = L.projectEye(centre, w, h, FieldOfView);
            inFrame = x >= 0 && x <= w && y >= 0 && y <= h;
        }
        if (flight) {
            const point = L.toEye(basis, flight.point);
            if (point[2] > 1) {
                const [x, y] = L.projectEye(point, w, h, FieldOfView);
                context.fillStyle = '#ff4040';
                context.beginPath();
                context.arc(x, y, 4, 0, 2 * Math.PI);
                context.fill();
            }
        }
        const distance = Math.hypot(centre[0], centre[1], centre[2]);
        eyeNote.textContent = (inFrame ? 'The player is in frame, ' : 'The player is out of frame, ') +
            Math.round(distance) + ' units from the camera; it looks at ' + lookName(shot) + '.';
    }

    // The timeline: the shots as bands in their camera's colour, a mark at every cut.

    let timelineLayer = null;
    const span = Math.max(data.end - data.start, 1e-9);

    function timelineX(t) {
        const margin = 8;
        return margin + ((t - data.start) / span) * (timelineCanvas.width - 2 * margin);
    }

    function timelineTime(x) {
        const margin = 8;
        const share = (x - margin) / Math.max(timelineCanvas.width - 2 * margin, 1);
        return Math.min(data.end, Math.max(data.start, data.start + share * span));
    }

    function drawTimelineLayer() {
        timelineLayer = document.createElement('canvas');
        timelineLayer.width = timelineCanvas.width;
        timelineLayer.height = timelineCanvas.height;
        const context = timelineLayer.getContext('2d');
        const h = timelineLayer.height;
        context.fillStyle = '#f4f4f4';
        context.fillRect(0, 0, timelineLayer.width, h);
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

    function drawTimeline() {
        if (!timelineLayer)
            drawTimelineLayer();
        const context = timelineCanvas.getContext('2d');
        context.drawImage(timelineLayer, 0, 0);
        const x = timelineX(state.time);
        context.fillStyle = '#000000';
        context.fillRect(Math.round(x) - 1, 0, 3, timelineCanvas.height);
    }

    // The current moment, on every part of the page.

    // How long each moment takes to draw, on the page for the benchmark to read.
    function showTime() {
        const begin = performance.now();
        drawMoment();
        const took = performance.now() - begin;
        state.draws += 1;
        state.drawTotal += took;
        state.drawLongest = Math.max(state.drawLongest, took);
        state.drawsOverFrame += took > 1000 / 60;
        now.dataset.draws = String(state.draws);
        now.dataset.drawMs = (state.drawTotal / state.draws).toFixed(2) + ' ' + state.drawLongest.toFixed(2) +
            ' ' + state.drawsOverFrame;
    }

    function drawMoment() {
        const t = state.time;
        const shotIndex = L.shotAt(shots, t);
        const shot = shots[shotIndex];
        const position = L.positionAt(data.path, t) || [0, 0, 0];
        const flight = L.flightAt(data.flights, t);
        const target = L.targetAt(data, shot, t);
        const text = L.timeText(t);
        now.dataset.time = text;
        now.dataset.shot = String(shotIndex + 1);
        now.dataset.camera = shot.cameraText;
        now.dataset.look = shot.look;
        now.textContent = text + ' s \u2014 shot ' + (shotIndex + 1) + ' of ' + shots.length + ', ' +
            cameraName(shot.camera) + ', looking at ' + lookName(shot) + (flight ? '; projectile ' + flight.entity + ' tracked' : '');
        timeLabel.textContent = text;
        if (shotIndex !== state.shot || !shotBody.querySelector('.current')) {
            shotBody.children[state.shot]?.classList.remove('current');
            const row = shotBody.children[shotIndex];
            row.classList.add('current');
            state.shot = shotIndex;
            if (row.offsetTop < shotBox.scrollTop || row.offsetTop + row.offsetHeight > shotBox.scrollTop + shotBox.clientHeight)
                shotBox.scrollTop = row.offsetTop - shotBox.clientHeight / 2;
        }
        for (const view of views)
            drawViewNow(view, shot, position, flight, target);
        drawEye(shot, position, flight, target);
        drawTimeline();
    }

    function followInAddress(force) {
        const stamp = performance.now();
        if (!force && stamp - state.lastFragment < 400)
            return;
        state.lastFragment = stamp;
        const fragment = L.fragmentFor(state.time);
        if (location.hash !== fragment)
            history.replaceState(null, '', fragment);
    }

    function clampTime(t) {
        return Math.min(data.end, Math.max(data.start, t));
    }

    function seek(t) {
        state.time = clampTime(t);
        showTime();
        followInAddress(true);
    }

    function setPlaying(playing) {
        state.playing = playing;
        state.lastFrame = null;
        playButton.textContent = playing ? 'Pause' : 'Play';
        // Each start of playing has its own chain of frames; an older chain stops.
        state.chain += 1;
        if (playing) {
            if (state.time >= data.end)
                state.time = data.start;
            const chain = state.chain;
            requestAnimationFrame((stamp) => frame(stamp, chain));
        } else {
            followInAddress(true);
        }
    }

    function frame(stamp, chain) {
        if (!state.playing || chain !== state.chain)
            return;
        if (state.lastFrame !== null)
            state.time += ((stamp - state.lastFrame) / 1000) * state.speed;
        state.lastFrame = stamp;
        if (state.time >= data.end) {
            state.time = data.end;
            showTime();
            setPlaying(false);
            return;
        }
        showTime();
        followInAddress(false);
        requestAnimationFrame((next) => frame(next, chain));
    }

    function jumpToCut(next) {
        const t = next ? L.nextCut(shots, state.time) : L.previousCut(shots, state.time);
        if (t !== null)
            seek(t);
    }

    function openFragment() {
        const wanted = L.readFragment(location.hash);
        if (!wanted)
            return false;
        if (wanted.time !== undefined)
            state.time = clampTime(wanted.time);
        else if (wanted.shot >= 1 && wanted.shot <= shots.length)
            state.time = clampTime(shots[wanted.shot - 1].start);
        return true;
    }

    // What the pointer is over, as the SVG's titles tell it: a cut mark with its CAM lines,
    // else the last area drawn there.
    function hoverText(view, x, y) {
        for (let i = 1; i < shots.length; ++i) {
            const [cx, cy] = toScreen(view, L.positionAt(data.path, shots[i].start));
            if (Math.hypot(cx - x, cy - y) <= 6)
                return 'Cut at ' + shots[i].time + ' (shot ' + (i + 1) + '):\n' + shots[i].lines;
        }
        const [a, b] = view.axes;
        const [u, v] = toWorld(view, x, y);
        for (let k = data.areas.length - 1; k >= 0; --k) {
            const area = data.areas[k];
            const inside = area.kind === 'box'
                ? u >= area.a[a] && u <= area.b[a] && v >= area.a[b] && v <= area.b[b]
                : Math.hypot(u - area.a[a], v - area.a[b]) <= Math.abs(area.b[0]);
            if (!inside)
                continue;
            const shape = area.kind === 'box'
                ? 'box from ' + pointText(area.a) + ' to ' + pointText(area.b)
                : 'sphere at ' + pointText(area.a) + ', radius ' + Math.abs(area.b[0]);
            const camera = data.cameras[area.camera];
            return 'Area line ' + area.line + ': ' + shape + '\nstay point ' + pointText(camera.stay) +
                (area.view ? ', view point ' + pointText(area.view) : ', looks at the focus entity') +
                (area.entered ? '' : '\nthe focus entity never enters it');
        }
        return '';
    }

    // Zoom with the wheel around the pointer, pan by dragging.

    function listenToView(view) {
        const canvas = view.canvas;
        canvas.addEventListener('wheel', (event) => {
            event.preventDefault();
            const ratio = canvas.width / canvas.clientWidth;
            const [x, y] = [event.offsetX * ratio, event.offsetY * ratio];
            const before = toWorld(view, x, y);
            view.scale *= Math.exp(-event.deltaY * 0.0015);
            const after = toWorld(view, x, y);
            view.centre = [view.centre[0] + before[0] - after[0], view.centre[1] + before[1] - after[1]];
            view.dirty = true;
            showTime();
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
            view.dirty = true;
            showTime();
        });
        canvas.addEventListener('pointerup', () => { drag = null; });
    }

    function listen() {
        views.forEach(listenToView);
        playButton.addEventListener('click', () => setPlaying(!state.playing));
        previousButton.addEventListener('click', () => jumpToCut(false));
        nextButton.addEventListener('click', () => jumpToCut(true));
        fitButton.addEventListener('click', () => { views.forEach(fit); showTime(); });
        speedSelect.addEventListener('change', () => { state.speed = Number(speedSelect.value); });
        axisSelect.addEventListener('change', () => {
            sideView.axes = [Number(axisSelect.value), 2];
            fit(sideView);
            showTime();
        });
        let scrubbing = false;
        const scrub = (event) => {
            const ratio = timelineCanvas.width / timelineCanvas.clientWidth;
            seek(timelineTime(event.offsetX * ratio));
        };
        timelineCanvas.addEventListener('pointerdown', (event) => {
            scrubbing = true;
            timelineCanvas.setPointerCapture(event.pointerId);
            scrub(event);
        });
        timelineCanvas.addEventListener('pointermove', (event) => { if (scrubbing) scrub(event); });
        timelineCanvas.addEventListener('pointerup', () => { scrubbing = false; });
        document.addEventListener('keydown', (event) => {
            const tag = event.target.tagName;
            if (tag === 'SELECT' || tag === 'INPUT' || event.altKey || event.ctrlKey || event.metaKey)
                return;
            if (event.key === ' ') {
                event.preventDefault();
                setPlaying(!state.playing);
            } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
                event.preventDefault();
                jumpToCut(event.key === 'ArrowRight');
            }
        });
        window.addEventListener('hashchange', () => {
            if (L.fragmentFor(state.time) !== location.hash && openFragment())
                showTime();
        });
        window.addEventListener('resize', () => { sizeCanvases(); showTime(); });
    }

    // "?moments=N" in the address draws N moments after the first, a frame at 60 a second
    // apart at 8x, and leaves how long they took for the benchmark. They are drawn in one
    // loop: under the browser's virtual time the clock stands still between tasks.
    function benchmarkMoments() {
        const wanted = /[?&]moments=([0-9]+)/.exec(location.search);
        if (!wanted)
            return;
        Object.assign(state, { draws: 0, drawTotal: 0, drawLongest: 0, drawsOverFrame: 0 });
        for (let i = 0; i < Number(wanted[1]); ++i) {
            state.time = clampTime(state.time + 8 / 60);
            showTime();
        }
    }

    buildPage();
    const longer = bounds.high[1] - bounds.low[1] > bounds.high[0] - bounds.low[0] ? 1 : 0;
    sideView.axes = [longer, 2];
    axisSelect.value = String(longer);
    sizeCanvases();
    listen();
    openFragment();
    showTime();
    now.dataset.firstFrameMs = performance.now().toFixed(0);
    benchmarkMoments();
})();

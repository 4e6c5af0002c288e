// Drawing the views from above and from the side. On the view's layer, once for each zoom
// and pan: the grid, the areas, the whole path and flights faint (faint_path), the cameras,
// with labels that are dropped where they would cover another (plan_labels); what is too
// small on screen for its outline is a dot (dots). Over it, the path and the cut
// marks of the time around the moment in full, kept while the moment moves by less than half
// a second; over that at every moment the active camera, its line of sight, the tracked
// projectile and the entity. However long the demo, a moment draws only the stretch of it
// around the moment.
import { data } from './page_data.js';
import { lastAtOrBefore, positionAt } from './film.js';
import { toScreen, toWorld, gridStep, markChanged, markDrawn } from './plan_view.js';
import { chaseCamera, cameraColour, cameraLabel } from './names.js';
import { shapeOf } from './shapes.js';
import { areaExtents } from './area_extents.js';
import { Highlight } from './contrast.js';
import { drawFaint } from './faint_path.js';
import { labelColour, makeLabels, labelFits, placeLabel } from './plan_labels.js';
import { makeDots, isDot, paintDot, layDots } from './dots.js';

// Seconds either side of the moment drawn in full.
const Window = 30;
// While a view zooms and pans, its layer is drawn again at most once in this many
// milliseconds; between, the last one is scaled and moved into place.
const LayerGap = 100;
// While the time moves, the layer with the time around the moment drawn over it serves
// until the moment is this many seconds from the one it was drawn for.
const AroundStep = 0.5;
const GridInk = '#e4e4e4';
const LabelInk = '#595959';

function drawGrid(context, view, labels) {
    const [w, h] = [view.canvas.width, view.canvas.height];
    const step = gridStep(view);
    const [left, top] = toWorld(view, 0, 0);
    const [right, bottom] = toWorld(view, w, h);
    context.strokeStyle = GridInk;
    context.lineWidth = 1;
    context.beginPath();
    const xs = [];
    const ys = [];
    // Far from 0, a view only steps wide holds numbers where x + step is x again: the
    // grid then has its one line there.
    for (let x = Math.ceil(left / step) * step; x <= right; x = x + step > x ? x + step : Infinity) {
        const sx = Math.round(w / 2 + (x - view.centre[0]) * view.scale) + 0.5;
        context.moveTo(sx, 0);
        context.lineTo(sx, h);
        xs.push([x, sx]);
    }
    for (let y = Math.ceil(bottom / step) * step; y <= top; y = y + step > y ? y + step : Infinity) {
        const sy = Math.round(h / 2 - (y - view.centre[1]) * view.scale) + 0.5;
        context.moveTo(0, sy);
        context.lineTo(w, sy);
        ys.push([y, sy]);
    }
    context.stroke();
    // The numbers go along the bottom and the left side, each wholly inside the view.
    context.fillStyle = LabelInk;
    context.font = '11px sans-serif';
    for (const [x, sx] of xs)
        placeLabel(labels, String(Math.round(x * 1000) / 1000), sx + 2, h - 4, false);
    for (const [y, sy] of ys)
        placeLabel(labels, String(Math.round(y * 1000) / 1000), 2, sy - 2, false);
}

// The areas on the canvas of each colour are one path, filled and stroked once: hundreds of
// areas share a few colours. An area too small on screen for its outline is a dot, and has
// no number, which could not be told to be its own. Answers, by camera, whether any of its
// areas is large enough for an outline.
function drawAreas(context, view, labels, dots) {
    const [w, h] = [view.canvas.width, view.canvas.height];
    const [a, b] = view.axes;
    const [cx, cy, scale] = [view.centre[0], view.centre[1], view.scale];
    const outlined = new Uint8Array(data.cameras.length);
    const byColour = new Map();
    const areas = data.areas;
    const { extents, cameras } = areaExtents(areas);
    for (let index = 0; index < areas.length; ++index) {
        const at = 6 * index;
        const [x1, x2] = [w / 2 + (extents[at + a] - cx) * scale, w / 2 + (extents[at + a + 3] - cx) * scale];
        const [y1, y2] = [h / 2 - (extents[at + b + 3] - cy) * scale, h / 2 - (extents[at + b] - cy) * scale];
        const colour = cameraColour(cameras[index]);
        if (isDot(x1, y1, x2, y2)) {
            paintDot(dots, x1, y1, x2, y2, colour);
            continue;
        }
        if (cameras[index] >= 0)
            outlined[cameras[index]] = 1;
        // Wholly beyond the canvas, an area leaves no pixel there, nor room for its number.
        if (x2 < -1 || x1 > w + 1 || y2 < -1 || y1 > h + 1)
            continue;
        if (!byColour.has(colour))
            byColour.set(colour, []);
        byColour.get(colour).push(index);
    }
    context.lineWidth = 1;
    // Where each area's number goes, in the file's order.
    const placings = [];
    for (const [colour, indexes] of byColour) {
        context.strokeStyle = colour;
        context.fillStyle = colour + '22';
        context.beginPath();
        for (const index of indexes) {
            const area = areas[index];
            const [x, y] = shapeOf(area).trace(area, context, (point) => toScreen(view, point), view.scale);
            placings.push({ index, colour, x, y });
        }
        context.fill();
        context.stroke();
    }
    placings.sort((p, q) => p.index - q.index);
    context.font = '11px sans-serif';
    for (const { index, colour, x, y } of placings) {
        if (!labelFits(labels, x, y))
            continue;
        const area = areas[index];
        const cameraText = cameraLabel(area.camera);
        context.fillStyle = labelColour(colour);
        placeLabel(labels, String(area.line) + (cameraText ? ' ' + cameraText : ''), x, y, false);
    }
    return outlined;
}

function drawCross(context, x, y, size) {
    context.moveTo(x - size, y - size);
    context.lineTo(x + size, y + size);
    context.moveTo(x - size, y + size);
    context.lineTo(x + size, y - size);
}

// The cameras of each colour: their lines of sight, view points and stay points, one path of
// each for all of them, but only what reaches into the canvas. A camera whose every area is a
// dot is a dot too, at its stay point: its marks would cover its areas many times over.
function drawCameras(context, view, labels, dots, outlined) {
    const [w, h] = [view.canvas.width, view.canvas.height];
    // Beyond this many pixels from the canvas, no mark of a camera leaves a pixel on it.
    const Reach = 8;
    const beyond = (point) => outside(point[0], point[1], w, h, Reach);
    const byColour = new Map();
    // The cameras drawn whole, in the file's order, which their labels keep.
    const whole = [];
    const [a, b] = view.axes;
    const [cx, cy, scale] = [view.centre[0], view.centre[1], view.scale];
    data.cameras.forEach((camera, index) => {
        if (!outlined[index] && camera.lines.length) {
            const [sx, sy] = [w / 2 + (camera.stay[a] - cx) * scale, h / 2 - (camera.stay[b] - cy) * scale];
            paintDot(dots, sx - 1, sy - 1, sx + 1, sy + 1, camera.colour);
            return;
        }
        const stay = toScreen(view, camera.stay);
        const views = camera.views.map((point) => toScreen(view, point));
        // A camera zoomed out of the canvas leaves nothing on it, nor room for its label.
        if (beyond(stay) && views.every((point) => beyond(stay) & beyond(point)))
            return;
        const drawn = { camera, stay, views };
        whole.push(drawn);
        if (!byColour.has(camera.colour))
            byColour.set(camera.colour, []);
        byColour.get(camera.colour).push(drawn);
    });
    for (const [colour, cameras] of byColour) {
        context.strokeStyle = colour;
        context.lineWidth = 1;
        context.setLineDash([4, 3]);
        context.beginPath();
        for (const { stay, views } of cameras)
            for (const [vx, vy] of views)
                if (!(beyond(stay) & beyond([vx, vy]))) {
                    context.moveTo(stay[0], stay[1]);
                    context.lineTo(vx, vy);
                }
        context.stroke();
        context.setLineDash([]);
        context.lineWidth = 2;
        context.beginPath();
        for (const { views } of cameras)
            for (const [vx, vy] of views)
                if (!beyond([vx, vy]))
                    drawCross(context, vx, vy, 4);
        context.stroke();
        context.fillStyle = colour;
        context.beginPath();
        for (const { stay } of cameras)
            if (!beyond(stay)) {
                context.moveTo(stay[0] + 5, stay[1]);
                context.arc(stay[0], stay[1], 5, 0, 2 * Math.PI);
            }
        context.fill();
    }
    context.font = 'bold 11px sans-serif';
    for (const { camera, stay } of whole) {
        if (!camera.label)
            continue;
        context.fillStyle = labelColour(camera.colour);
        placeLabel(labels, camera.label, stay[0] + 8, stay[1] - 6, true);
    }
}

// Which sides of the canvas, widened by margin pixels, a point lies beyond, as bits.
function outside(x, y, w, h, margin = 0) {
    return (x < -margin ? 1 : 0) | (x > w + margin ? 2 : 0) | (y < -margin ? 4 : 0) | (y > h + margin ? 8 : 0);
}

// The path from block first to block last in stretches of one camera each; a stretch
// ends at the block that cut. Points less than a pixel from the last one drawn are
// skipped, and a step that lies wholly beyond one side of the canvas is not drawn.
function drawPathPart(context, view, first, last) {
    const path = data.path;
    const [a, b] = view.axes;
    const columns = [path.x, path.y, path.z];
    const [across, up] = [columns[a], columns[b]];
    const [w, h] = [view.canvas.width, view.canvas.height];
    const [cx, cy, scale] = [view.centre[0], view.centre[1], view.scale];
    let k = first;
    while (k < last) {
        const camera = path.camera[k];
        context.strokeStyle = cameraColour(camera);
        context.beginPath();
        let x = w / 2 + (across[k] - cx) * scale;
        let y = h / 2 - (up[k] - cy) * scale;
        let side = outside(x, y, w, h);
        context.moveTo(x, y);
        while (k < last && path.camera[k] === camera) {
            ++k;
            const nx = w / 2 + (across[k] - cx) * scale;
            const ny = h / 2 - (up[k] - cy) * scale;
            const end = k === last || path.camera[k] !== camera;
            if (!end && Math.abs(nx - x) < 1 && Math.abs(ny - y) < 1)
                continue;
            const nextSide = outside(nx, ny, w, h);
            if (side & nextSide)
                context.moveTo(nx, ny);
            else
                context.lineTo(nx, ny);
            [x, y, side] = [nx, ny, nextSide];
        }
        context.stroke();
    }
}

function drawFlight(context, view, flight) {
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

// What does not move is drawn once for each zoom and pan, onto the view's own layer.
function drawLayer(view) {
    const layer = view.layer;
    layer.width = view.canvas.width;
    layer.height = view.canvas.height;
    const context = layer.getContext('2d');
    const labels = makeLabels(context, layer.width, layer.height);
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, layer.width, layer.height);
    drawGrid(context, view, labels);
    const areaDots = makeDots(layer.width, layer.height);
    const outlined = drawAreas(context, view, labels, areaDots);
    layDots(context, areaDots);
    drawFaint(context, view, () => {
        markChanged(view);
        view.stale();
    });
    const cameraDots = makeDots(layer.width, layer.height);
    drawCameras(context, view, labels, cameraDots, outlined);
    layDots(context, cameraDots);
    markDrawn(view);
    view.layerAt = { scale: view.scale, centre: view.centre.slice(), time: performance.now() };
}

// The layer last drawn, scaled and moved to where the view's zoom and pan put it.
function drawMovedLayer(context, view) {
    const [w, h] = [view.canvas.width, view.canvas.height];
    const { scale, centre } = view.layerAt;
    const ratio = view.scale / scale;
    const x = w / 2 + (centre[0] - view.centre[0]) * view.scale - (w / 2) * ratio;
    const y = h / 2 - (centre[1] - view.centre[1]) * view.scale - (h / 2) * ratio;
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, w, h);
    // For the tenth of a second it shows, the nearest pixel is as good as a smoothed one
    // and a quarter of the work.
    context.imageSmoothingEnabled = false;
    context.drawImage(view.layer, x, y, view.layer.width * ratio, view.layer.height * ratio);
    context.imageSmoothingEnabled = true;
}

// The view's layer on its canvas: drawn again when it must be, or, while the view only
// moves and the last drawing is recent, that one moved, with the drawing again asked of
// stale() for when the gap has passed.
function drawLayerOn(context, view) {
    if (view.dirty) {
        const since = view.layerAt ? performance.now() - view.layerAt.time : Infinity;
        if (view.moved && since < LayerGap && view.layer.width === view.canvas.width && view.layer.height === view.canvas.height) {
            drawMovedLayer(context, view);
            if (!view.layerTimer)
                view.layerTimer = setTimeout(() => {
                    view.layerTimer = 0;
                    view.stale();
                }, LayerGap - since);
            return;
        }
        drawLayer(view);
    }
    context.drawImage(view.layer, 0, 0);
}

// The path, the flights and the cut marks of the seconds around time t.
function drawAround(context, view, t) {
    const path = data.path;
    const count = path.t.length;
    const first = Math.max(0, lastAtOrBefore(count, (k) => path.t[k], t - Window));
    const last = Math.min(count - 1, lastAtOrBefore(count, (k) => path.t[k], t + Window) + 1);
    context.lineWidth = 2;
    // At this width a bevel looks as a round join does, and costs half as much to draw
    // at every frame.
    context.lineJoin = 'bevel';
    if (first < last)
        drawPathPart(context, view, first, last);
    context.strokeStyle = '#000000';
    context.lineWidth = 1.5;
    context.setLineDash([5, 3]);
    for (const flight of data.flights)
        if (flight.t.length && flight.end >= t - Window && flight.t[0] <= t + Window)
            drawFlight(context, view, flight);
    context.setLineDash([]);
    const mark = cutMark();
    const half = mark.width / 2;
    for (const i of cutsAround(t)) {
        const [x, y] = toScreen(view, positionAt(path, data.shots[i].start));
        context.drawImage(mark, Math.round(x - half), Math.round(y - half));
    }
}

// The mark of a cut, a dark ring round a white one, drawn once: a minute of a long demo
// has dozens of cuts, and rings drawn anew at every frame cost more than all else there.
// As a bitmap it is copied without the snapshot a canvas would take at every copy.
let cutMarkImage = null;
function cutMark() {
    if (!cutMarkImage) {
        const canvas = new OffscreenCanvas(16, 16);
        const context = canvas.getContext('2d');
        context.lineWidth = 2;
        for (const [radius, colour] of [[5, '#333333'], [3.5, '#ffffff']]) {
            context.beginPath();
            context.arc(8, 8, radius, 0, 2 * Math.PI);
            context.strokeStyle = colour;
            context.stroke();
        }
        cutMarkImage = canvas.transferToImageBitmap();
    }
    return cutMarkImage;
}

// The shots, after the first, that start within the window around time t.
function cutsAround(t) {
    const shots = data.shots;
    const found = [];
    const from = Math.max(1, lastAtOrBefore(shots.length, (i) => shots[i].start, t - Window) + 1);
    for (let i = from; i < shots.length && shots[i].start <= t + Window; ++i)
        found.push(i);
    return found;
}

// A line or ring of the highlight: its dark core on a white edge.
function strokeHighlight(context, width) {
    context.strokeStyle = Highlight.edge;
    context.lineWidth = width + 4;
    context.stroke();
    context.strokeStyle = Highlight.core;
    context.lineWidth = width;
    context.stroke();
}

// The layer with the time around t over it, as drawn for a moment less than AroundStep
// from t on the same layer and film, or drawn anew; a view that is moving has none.
function drawAroundOn(context, view, t) {
    const kept = view.around;
    if (!view.dirty && kept && kept.layerAt === view.layerAt && kept.path === data.path &&
        kept.shots === data.shots && kept.flights === data.flights && Math.abs(t - kept.t) < AroundStep) {
        context.drawImage(kept.canvas, 0, 0);
        return;
    }
    if (view.dirty) {
        drawLayerOn(context, view);
        if (view.dirty) {
            drawAround(context, view, t);
            return;
        }
    }
    const canvas = kept ? kept.canvas : document.createElement('canvas');
    canvas.width = view.canvas.width;
    canvas.height = view.canvas.height;
    const around = canvas.getContext('2d');
    around.drawImage(view.layer, 0, 0);
    drawAround(around, view, t);
    view.around = { canvas, t, layerAt: view.layerAt, path: data.path, shots: data.shots, flights: data.flights };
    context.drawImage(canvas, 0, 0);
}

function drawViewNow(view, t, shot, position, flight, target) {
    view.moment = t;
    const context = view.canvas.getContext('2d');
    drawAroundOn(context, view, t);
    const [ex, ey] = toScreen(view, position);
    if (shot.camera >= 0) {
        const [sx, sy] = toScreen(view, data.cameras[shot.camera].stay);
        if (target) {
            const [tx, ty] = toScreen(view, target.point);
            context.beginPath();
            context.moveTo(sx, sy);
            context.lineTo(tx, ty);
            strokeHighlight(context, 2);
        }
        context.beginPath();
        context.arc(sx, sy, 11, 0, 2 * Math.PI);
        strokeHighlight(context, 4);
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

export { Window, drawLayer, drawViewNow, cutsAround };

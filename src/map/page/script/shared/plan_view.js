// The views from above and from the side: which two axes a view shows, its one scale for
// both, where it is centred, and the step of its grid.
import { data } from './page_data.js';
import { areaExtents } from './area_extents.js';

// dirty: the view's layer must be drawn again, for a new zoom, pan or size; moved: all
// that changed since it was drawn is the zoom and pan; stale() asks for the view to be
// drawn again, when a part of the layer that was still being made is ready or a moved
// layer is due to be drawn anew. These fields change through the functions here alone; the
// drawing keeps its own on the view too (layerAt, layerTimer, around, moment).
function makeView(canvas, axes) {
    return { canvas, axes, scale: 1, centre: [0, 0], layer: document.createElement('canvas'), dirty: true, stale: () => {} };
}

function whenStale(view, stale) {
    view.stale = stale;
}

function setAxes(view, axes) {
    view.axes = axes;
}

// The view's layer must be drawn again.
function markChanged(view) {
    view.dirty = true;
}

// The view's layer must be drawn again, and if it was up to date all that changed is the
// zoom and pan.
function markMoved(view) {
    if (!view.dirty)
        view.moved = true;
    view.dirty = true;
}

// The view's layer is drawn as it now is.
function markDrawn(view) {
    view.dirty = false;
    view.moved = false;
}

// The view zoomed by the factor around the point (x, y) of its canvas, which stays where it is.
function zoomAround(view, x, y, factor) {
    const before = toWorld(view, x, y);
    view.scale *= factor;
    const after = toWorld(view, x, y);
    view.centre = [view.centre[0] + before[0] - after[0], view.centre[1] + before[1] - after[1]];
}

// The view panned by (dx, dy) pixels of its canvas, the level following the pointer.
function panBy(view, dx, dy) {
    view.centre = [view.centre[0] - dx / view.scale, view.centre[1] + dy / view.scale];
}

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

// Everything drawn, in level units: areas, cameras, view points, path and flights; found
// once for each film, which the data replaces whole.
let found = null;
function bounds() {
    if (found && found.areas === data.areas && found.cameras === data.cameras && found.path === data.path && found.flights === data.flights)
        return found.bounds;
    const low = [Infinity, Infinity, Infinity];
    const high = [-Infinity, -Infinity, -Infinity];
    const add = (p) => {
        for (let a = 0; a < 3; ++a) {
            if (p[a] < low[a])
                low[a] = p[a];
            if (p[a] > high[a])
                high[a] = p[a];
        }
    };
    const { extents } = areaExtents(data.areas);
    for (let at = 0; at < extents.length; at += 6)
        for (let a = 0; a < 3; ++a) {
            if (extents[at + a] < low[a])
                low[a] = extents[at + a];
            if (extents[at + a + 3] > high[a])
                high[a] = extents[at + a + 3];
        }
    for (const camera of data.cameras) {
        add(camera.stay);
        for (const point of camera.views)
            add(point);
    }
    const columns = [data.path.x, data.path.y, data.path.z];
    for (let a = 0; a < 3; ++a)
        for (let k = 0; k < data.path.t.length; ++k) {
            low[a] = Math.min(low[a], columns[a][k]);
            high[a] = Math.max(high[a], columns[a][k]);
        }
    for (const flight of data.flights)
        flight.points.forEach(add);
    found = { areas: data.areas, cameras: data.cameras, path: data.path, flights: data.flights,
        bounds: low[0] === Infinity ? { low: [-100, -100, -100], high: [100, 100, 100] } : { low, high } };
    return found.bounds;
}

function fit(view) {
    const { low, high } = bounds();
    const [a, b] = view.axes;
    const [w, h] = [view.canvas.width, view.canvas.height];
    const spanA = Math.max(high[a] - low[a], 1);
    const spanB = Math.max(high[b] - low[b], 1);
    view.scale = Math.min((w * 0.9) / spanA, (h * 0.9) / spanB);
    view.centre = [(high[a] + low[a]) / 2, (high[b] + low[b]) / 2];
    view.dirty = true;
}

// The view moved, at its scale, so that the point is in its middle.
function centreOn(view, point) {
    const centre = [point[view.axes[0]], point[view.axes[1]]];
    if (centre[0] !== view.centre[0] || centre[1] !== view.centre[1]) {
        markMoved(view);
        view.centre = centre;
    }
}

// The canvas sized to its place on the screen, in device pixels; a view whose size
// changed is fitted again.
function resize(view) {
    const [w, h] = pixelSize(view.canvas);
    if (view.canvas.width !== w || view.canvas.height !== h) {
        view.canvas.width = w;
        view.canvas.height = h;
        fit(view);
    }
}

// The horizontal axis (0 for x, 1 for y) along which everything drawn reaches further.
function longerAxis() {
    const { low, high } = bounds();
    return high[1] - low[1] > high[0] - low[0] ? 1 : 0;
}

function gridStep(view) {
    const units = 80 / view.scale;
    const power = Math.pow(10, Math.floor(Math.log10(units)));
    for (const factor of [1, 2, 5, 10])
        if (factor * power >= units)
            return factor * power;
    return 10 * power;
}

export {
    makeView, whenStale, setAxes, markChanged, markMoved, markDrawn, zoomAround, panBy, pixelSize, toScreen, toWorld, bounds, fit, centreOn, resize, longerAxis, gridStep,
};

// The studio's handles in the views from above and from the side: the corners and faces of
// the selected box, the centre and radius of a sphere, and the stay and view points of its
// P line; what a press in a view grabs, and the area file's lines after each move of a drag
// or nudge. A view shows two axes; the third coordinate of whatever is dragged stays as it
// is, and so does one of the two that the drag has not moved along.
import * as A from './studio_areas.js';
import { toScreen, toWorld } from '../shared/plan_view.js';
import { shapeOf, drawnRadius } from '../shared/shapes.js';

const Reach = 8;     // device pixels around a handle that grab it
const Grid = 8;      // level units of the snapping grid, and of a nudge
const Both = [true, true];

function snapped(value, snap) {
    return snap ? Math.round(value / Grid) * Grid : Math.round(value * 100) / 100;
}

const isSet = A.isSet;

// The handles of an area in a view: each a place on the screen, its point in the view's
// two axes, and how a drag of it rewrites the lines: edit(lines, u, v, snap, moved) puts
// it at (u, v), on the axes that moved says true for ([u, v]; both when left out).
function handlesOf(view, area) {
    return shapeHandles(view, area).concat(pointHandles(view, area));
}

// The handles that move the area's own corners, faces, centre or radius.
function shapeHandles(view, area) {
    const [a, b] = view.axes;
    const handles = [];
    const at = (point) => toScreen(view, point);
    const add = (handle, point) => handles.push({ ...handle, point: [point[a], point[b]] });
    if (area.kind === 'box') {
        // For each axis, which corner word holds the low value: the reader sorts them.
        const lowIn = [0, 1, 2].map((k) => (area.words[0][k] <= area.words[1][k] ? 0 : 1));
        const bound = (k, high) => (high ? area.high[k] : area.low[k]);
        for (const ha of [false, true])
            for (const hb of [false, true]) {
                const place = area.low.slice();
                place[a] = bound(a, ha);
                place[b] = bound(b, hb);
                add({ kind: 'corner', place: at(place), edit: boxEdit(area, lowIn, a, [[a, ha], [b, hb]]) }, place);
            }
        for (const [axis, other] of [[a, b], [b, a]])
            for (const high of [false, true]) {
                const place = area.low.slice();
                place[axis] = bound(axis, high);
                place[other] = (area.low[other] + area.high[other]) / 2;
                add({ kind: 'face', place: at(place), edit: boxEdit(area, lowIn, a, [[axis, high]]) }, place);
            }
    } else if (area.kind === 'sphere') {
        const rim = area.centre.slice();
        rim[a] += drawnRadius(area);
        add({ kind: 'centre', place: at(area.centre), edit: (lines, u, v, snap, moved = Both) => {
            const centre = [undefined, undefined, undefined];
            if (moved[0])
                centre[a] = snapped(u, snap);
            if (moved[1])
                centre[b] = snapped(v, snap);
            return A.writeValues(lines, area.rows, area.index, [...centre, undefined, undefined, undefined]);
        } }, area.centre);
        add({ kind: 'radius', place: at(rim), edit: (lines, u, v, snap) => {
            const radius = Math.hypot(u - area.centre[a], v - area.centre[b]);
            return A.writeValues(lines, area.rows, area.index, [undefined, undefined, undefined, Math.max(snapped(radius, snap), 0)]);
        } }, rim);
    } else {
        throw new Error('the studio has no handles for an area of kind ' + area.kind);
    }
    return handles;
}

// The handles of the stay and view points of the area's P line, if it has one.
function pointHandles(view, area) {
    const [a, b] = view.axes;
    const handles = [];
    const at = (point) => toScreen(view, point);
    const add = (handle, point) => handles.push({ ...handle, point: [point[a], point[b]] });
    if (area.stayIndex >= 0) {
        add({ kind: 'stay', place: at(area.stay), edit: pointEdit(area, a, b, 'stay') }, area.stay);
        if (isSet(area.view))
            add({ kind: 'view', place: at(area.view), edit: pointEdit(area, a, b, 'view') }, area.view);
    }
    return handles;
}

// The bounds named by [axis, high] move to the dragged place, in the words that hold them.
function boxEdit(area, lowIn, across, bounds) {
    return (lines, u, v, snap, moved = Both) => {
        const words = [[undefined, undefined, undefined], [undefined, undefined, undefined]];
        for (const [axis, high] of bounds) {
            if (!moved[axis === across ? 0 : 1])
                continue;
            const word = high ? 1 - lowIn[axis] : lowIn[axis];
            words[word][axis] = snapped(axis === across ? u : v, snap);
        }
        return A.writeValues(lines, area.rows, area.index, [...words[0], ...words[1]]);
    };
}

function pointEdit(area, a, b, which) {
    return (lines, u, v, snap, moved = Both) => {
        const point = [undefined, undefined, undefined];
        if (moved[0])
            point[a] = snapped(u, snap);
        if (moved[1])
            point[b] = snapped(v, snap);
        const none = [undefined, undefined, undefined];
        return A.writeValues(lines, area.rows, area.stayIndex, which === 'stay' ? [...point, ...none] : [...none, ...point]);
    };
}

// The handle under the pointer; null when there is none. The stay and view points win over
// the corners, faces, centre and rim they lie near, since those can also be reached along
// their edges; the nearest wins among the same kind, the selected area's on a tie.
// Another area's handles are its stay and view points alone.
function grab(view, areas, selected, x, y) {
    const order = areas.filter((area) => area.index === selected).concat(areas.filter((area) => area.index !== selected));
    let best = null;
    // Of thousands of areas with points, only those with one near the pointer make handles.
    const near = (point) => {
        const [px, py] = toScreen(view, point);
        return Math.hypot(px - x, py - y) <= Reach;
    };
    for (const area of order) {
        if (area.index !== selected && (area.stayIndex < 0 || !(near(area.stay) || (isSet(area.view) && near(area.view)))))
            continue;
        for (const handle of area.index === selected ? handlesOf(view, area) : pointHandles(view, area)) {
            const point = isPoint(handle);
            const distance = Math.hypot(handle.place[0] - x, handle.place[1] - y);
            if (distance > Reach)
                continue;
            if (!best || (point && !best.point) || (point === best.point && distance < best.distance))
                best = { area, handle, point, distance };
        }
    }
    return best && { area: best.area, handle: best.handle };
}

function isPoint(handle) {
    return handle.kind === 'stay' || handle.kind === 'view';
}

// The lines with the handle moved by one grid step along the view's axes (du, dv of -1, 0
// or 1), snapped to the grid when snapping is on.
function nudge(lines, handle, du, dv, snap) {
    return handle.edit(lines, handle.point[0] + du * Grid, handle.point[1] + dv * Grid, snap, [du !== 0, dv !== 0]);
}

// The area under the pointer, the last drawn first, as the reader's order draws them.
function areaAt(view, areas, x, y) {
    const [a, b] = view.axes;
    const [u, v] = toWorld(view, x, y);
    for (let k = areas.length - 1; k >= 0; --k) {
        const area = areas[k];
        if (shapeOf(area).insideInPlane(area, [a, b], u, v))
            return area;
    }
    return null;
}

// The selected area's outline and handles, over the moment drawn in the view; the handle
// the keys move (picked, an index into its handles) is ringed, and the one under the
// pointer (hovered, a handle of any area) is drawn larger, before it is pressed.
function drawSelection(view, area, picked = -1, hovered = null) {
    const context = view.canvas.getContext('2d');
    context.save();
    if (area) {
        context.strokeStyle = '#111111';
        context.lineWidth = 2;
        context.setLineDash([6, 4]);
        context.beginPath();
        shapeOf(area).trace(area, context, (point) => toScreen(view, point), view.scale);
        context.stroke();
        context.setLineDash([]);
        handlesOf(view, area).forEach((handle, k) => drawHandle(context, handle, k === picked, false));
    }
    if (hovered)
        drawHandle(context, hovered, false, true);
    context.restore();
}

function drawHandle(context, handle, picked, hovered) {
    const [x, y] = handle.place;
    const size = hovered ? 1.5 : 1;
    context.fillStyle = handle.kind === 'stay' ? '#ffcc00' : handle.kind === 'view' ? '#ff8800' : '#ffffff';
    context.strokeStyle = '#111111';
    context.lineWidth = 1.5;
    context.beginPath();
    if (isPoint(handle))
        context.arc(x, y, 6 * size, 0, 2 * Math.PI);
    else
        context.rect(x - 4.5 * size, y - 4.5 * size, 9 * size, 9 * size);
    context.fill();
    context.stroke();
    if (picked) {
        context.strokeStyle = '#9a0050';
        context.lineWidth = 2.5;
        context.beginPath();
        context.arc(x, y, 10, 0, 2 * Math.PI);
        context.stroke();
    }
}

export { Reach, handlesOf, grab, nudge, areaAt, drawSelection, snapped, Grid };

// The studio's handles in the views from above and from the side: the corners and faces of
// the selected box, the centre and radius of a sphere, and the stay and view points of its
// P line; what a press in a view grabs, and the area file's lines after each move of a drag.
// A view shows two axes; the third coordinate of whatever is dragged stays as it is.
import * as A from './studio_areas.js';
import { toScreen, toWorld } from '../shared/plan_view.js';
import { shapeOf, drawnRadius } from '../shared/shapes.js';

const Reach = 8;     // device pixels around a handle that grab it
const Grid = 8;      // level units of the snapping grid

function snapped(value, snap) {
    return snap ? Math.round(value / Grid) * Grid : Math.round(value * 100) / 100;
}

const isSet = A.isSet;

// The handles of an area in a view: each a place on the screen and how a drag of it
// rewrites the lines. where(u, v) gives the dragged place in the view's two axes.
function handlesOf(view, area) {
    const [a, b] = view.axes;
    const handles = [];
    const at = (point) => toScreen(view, point);
    if (area.kind === 'box') {
        // For each axis, which corner word holds the low value: the reader sorts them.
        const lowIn = [0, 1, 2].map((k) => (area.words[0][k] <= area.words[1][k] ? 0 : 1));
        const bound = (k, high) => (high ? area.high[k] : area.low[k]);
        for (const ha of [false, true])
            for (const hb of [false, true]) {
                const place = area.low.slice();
                place[a] = bound(a, ha);
                place[b] = bound(b, hb);
                handles.push({ kind: 'corner', place: at(place), edit: boxEdit(area, lowIn, a, [[a, ha], [b, hb]]) });
            }
        for (const [axis, other] of [[a, b], [b, a]])
            for (const high of [false, true]) {
                const place = area.low.slice();
                place[axis] = bound(axis, high);
                place[other] = (area.low[other] + area.high[other]) / 2;
                handles.push({ kind: 'face', place: at(place), edit: boxEdit(area, lowIn, a, [[axis, high]]) });
            }
    } else if (area.kind === 'sphere') {
        const rim = area.centre.slice();
        rim[a] += drawnRadius(area);
        handles.push({ kind: 'centre', place: at(area.centre), edit: (lines, u, v, snap) => {
            const centre = [undefined, undefined, undefined];
            centre[a] = snapped(u, snap);
            centre[b] = snapped(v, snap);
            return A.writeValues(lines, area.rows, area.index, [...centre, undefined, undefined, undefined]);
        } });
        handles.push({ kind: 'radius', place: at(rim), edit: (lines, u, v, snap) => {
            const radius = Math.hypot(u - area.centre[a], v - area.centre[b]);
            return A.writeValues(lines, area.rows, area.index, [undefined, undefined, undefined, Math.max(snapped(radius, snap), 0)]);
        } });
    } else {
        throw new Error('the studio has no handles for an area of kind ' + area.kind);
    }
    if (area.stayIndex >= 0) {
        handles.push({ kind: 'stay', place: at(area.stay), edit: pointEdit(area, a, b, 'stay') });
        if (isSet(area.view))
            handles.push({ kind: 'view', place: at(area.view), edit: pointEdit(area, a, b, 'view') });
    }
    return handles;
}

// The bounds named by [axis, high] move to the dragged place, in the words that hold them.
function boxEdit(area, lowIn, across, bounds) {
    return (lines, u, v, snap) => {
        const words = [[undefined, undefined, undefined], [undefined, undefined, undefined]];
        for (const [axis, high] of bounds) {
            const word = high ? 1 - lowIn[axis] : lowIn[axis];
            words[word][axis] = snapped(axis === across ? u : v, snap);
        }
        return A.writeValues(lines, area.rows, area.index, [...words[0], ...words[1]]);
    };
}

function pointEdit(area, a, b, which) {
    return (lines, u, v, snap) => {
        const point = [undefined, undefined, undefined];
        point[a] = snapped(u, snap);
        point[b] = snapped(v, snap);
        const none = [undefined, undefined, undefined];
        return A.writeValues(lines, area.rows, area.stayIndex, which === 'stay' ? [...point, ...none] : [...none, ...point]);
    };
}

// The handle under the pointer, the selected area's first; null when there is none.
function grab(view, areas, selected, x, y) {
    const order = areas.filter((area) => area.index === selected).concat(areas.filter((area) => area.index !== selected));
    for (const area of order) {
        if (area.index !== selected && area.stayIndex < 0)
            continue;
        const handles = handlesOf(view, area).filter((handle) => area.index === selected || handle.kind === 'stay' || handle.kind === 'view');
        for (const handle of handles)
            if (Math.hypot(handle.place[0] - x, handle.place[1] - y) <= Reach)
                return { area, handle };
    }
    return null;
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

// The selected area's outline and handles, over the moment drawn in the view.
function drawSelection(view, area) {
    const context = view.canvas.getContext('2d');
    context.save();
    context.strokeStyle = '#111111';
    context.lineWidth = 2;
    context.setLineDash([6, 4]);
    context.beginPath();
    shapeOf(area).trace(area, context, (point) => toScreen(view, point), view.scale);
    context.stroke();
    context.setLineDash([]);
    for (const handle of handlesOf(view, area)) {
        const [x, y] = handle.place;
        context.fillStyle = handle.kind === 'stay' ? '#ffcc00' : handle.kind === 'view' ? '#ff8800' : '#ffffff';
        context.strokeStyle = '#111111';
        context.lineWidth = 1.5;
        context.beginPath();
        if (handle.kind === 'stay' || handle.kind === 'view')
            context.arc(x, y, 6, 0, 2 * Math.PI);
        else
            context.rect(x - 4.5, y - 4.5, 9, 9);
        context.fill();
        context.stroke();
    }
    context.restore();
}

export { handlesOf, grab, areaAt, drawSelection, snapped, Grid };

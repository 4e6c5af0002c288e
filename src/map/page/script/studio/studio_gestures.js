// The studio's gestures in the views and its keys in the list and the views: a press on a
// handle drags it, elsewhere it selects the area there and pans; the handle under the
// pointer is shown before the press; the arrows select areas and pick handles, and Shift
// with an arrow nudges the picked handle by the grid step. The page's text and selection
// change through the page's own functions, which listenToViews is given.
import { data } from '../shared/page_data.js';
import * as planView from '../shared/plan_view.js';
import * as player from '../shared/player.js';
import * as T from './studio_text.js';
import * as edit from './studio_edit.js';
import * as Rows from './studio_rows.js';
import * as R from './studio_record.js';
import * as A from './studio_areas.js';
import * as panel from './studio_area_panel.js';

// picked: the selected area's handle the keys move, an index into its handles; hover: the
// handle under the pointer, and its view; nudges: those pressed that wait for the rows of
// the text on show.
const state = { picked: -1, hover: null, nudges: [] };
// The page: lines() and selected() give its text and selected row; select(row),
// setLines(lines, how), moveSelected(up), lineEdit(change, selectAfter) change them;
// endDrag() ends a drag that moved; snap() says whether the snapping is on.
let page = null;

function listenToViews(views, pageParts) {
    page = pageParts;
    views.forEach(listenToView);
}

function picked() {
    return state.picked;
}

// The handle under the pointer in the view, or null.
function hovered(view) {
    return state.hover && state.hover.view === view ? state.hover.handle : null;
}

// The points of the P rows, found once for each record: for each P row, the first area row
// that takes its points, and its stay and view points (NaN where it has none, which is near
// nothing).
let points = { rows: null, areas: new Int32Array(0), values: new Float64Array(0) };

function pointsOf(rows) {
    if (points.rows === rows)
        return points;
    const seen = new Uint8Array(rows.count);
    const firsts = [];
    for (const r of Rows.areaRows()) {
        const stay = R.stayRow(rows, r);
        if (stay >= 0 && !seen[stay]) {
            seen[stay] = 1;
            firsts.push(r);
        }
    }
    const values = new Float64Array(6 * firsts.length);
    firsts.forEach((r, k) => {
        const read = R.rowValues(rows, R.stayRow(rows, r));
        if (!read)
            values.fill(NaN, 6 * k, 6 * k + 6);
        else
            values.set(A.isSet(read.slice(3, 6)) ? read : [...read.slice(0, 3), NaN, NaN, NaN], 6 * k);
    });
    points = { rows, areas: Int32Array.from(firsts), values };
    return points;
}

// The areas whose handles a press at (x, y) in the view may grab: the selected one, and of
// the first areas of the P rows those whose stay or view point is near, in the file's order.
// Of a million areas, only those near the pointer are read from the record.
function grabbable(view, selected, x, y) {
    const area = Rows.selectedArea(selected);
    const found = area ? [area] : [];
    const rows = Rows.rows();
    if (!rows)
        return found;
    const { areas, values } = pointsOf(rows);
    // Near on both of the view's axes, in level units; the handles then measure in pixels.
    const [a, b] = view.axes;
    const [u, v] = planView.toWorld(view, x, y);
    const reach = edit.Reach / view.scale;
    const near = (at) => Math.abs(values[at + a] - u) <= reach && Math.abs(values[at + b] - v) <= reach;
    for (let k = 0; k < areas.length; ++k)
        if (areas[k] !== selected && (near(6 * k) || near(6 * k + 3)))
            found.push(A.areaOf(rows, areas[k]));
    return found;
}

// Another area selected: no handle of it is picked yet.
function forgetPicked() {
    state.picked = -1;
}

// Where the selected area's handles are, in the page's own coordinates, for whatever
// drives the page without seeing it.
function showHandles(view, area) {
    const rect = view.canvas.getBoundingClientRect();
    const ratio = view.canvas.width / Math.max(view.canvas.clientWidth, 1);
    const handles = area ? edit.handlesOf(view, area).map((handle) => ({
        kind: handle.kind, x: rect.left + handle.place[0] / ratio, y: rect.top + handle.place[1] / ratio,
    })) : [];
    view.canvas.dataset.handles = JSON.stringify(handles);
    view.canvas.dataset.picked = area && state.picked >= 0 && handles[state.picked] ? handles[state.picked].kind : '';
}

// New rows: a nudge that waits for them moves on.
function rowsChanged() {
    if (state.nudges.length)
        queueMicrotask(nudgeWaiting);
}

// A press on a handle drags it; elsewhere it selects the area there and pans the view.
function listenToView(view) {
    const canvas = view.canvas;
    const ratio = () => canvas.width / canvas.clientWidth;
    canvas.addEventListener('wheel', (event) => {
        event.preventDefault();
        const [x, y] = [event.offsetX * ratio(), event.offsetY * ratio()];
        planView.zoomAround(view, x, y, Math.exp(-event.deltaY * 0.0015));
        // Between the layer's drawings, the last one is moved and scaled into place.
        planView.markMoved(view);
        player.show();
    }, { passive: false });
    let drag = null;
    let hoverAt = null;
    canvas.addEventListener('pointerdown', (event) => {
        canvas.setPointerCapture(event.pointerId);
        const [x, y] = [event.offsetX * ratio(), event.offsetY * ratio()];
        const grabbed = page.lines() && Rows.rowsCurrent(page.lines()) ? edit.grab(view, grabbable(view, page.selected(), x, y), page.selected(), x, y) : null;
        if (grabbed) {
            if (grabbed.area.index !== page.selected())
                page.select(grabbed.area.index);
            canvas.dataset.dragged = grabbed.handle.kind;
            drag = { kind: 'edit', handle: grabbed.handle, lines: page.lines(), moved: false, x, y };
            return;
        }
        const area = page.lines() && Rows.rowsCurrent(page.lines()) ? edit.areaAt(view, data.areas, x, y) : null;
        if (area && area.line - 1 !== page.selected())
            page.select(area.line - 1);
        drag = { kind: 'pan', x: event.clientX, y: event.clientY };
    });
    canvas.addEventListener('pointermove', (event) => {
        if (!drag) {
            // The handle under the pointer is found once a frame, however fast it moves.
            const waiting = hoverAt !== null;
            hoverAt = [event.offsetX * ratio(), event.offsetY * ratio()];
            if (!waiting)
                requestAnimationFrame(() => {
                    showHover(view, ...hoverAt);
                    hoverAt = null;
                });
            return;
        }
        if (drag.kind === 'pan') {
            planView.panBy(view, (event.clientX - drag.x) * ratio(), (event.clientY - drag.y) * ratio());
            drag.x = event.clientX;
            drag.y = event.clientY;
            planView.markMoved(view);
            player.show();
            return;
        }
        const [x, y] = [event.offsetX * ratio(), event.offsetY * ratio()];
        const [u, v] = planView.toWorld(view, x, y);
        // A coordinate changes once the pointer has moved along its axis.
        drag.along = [(drag.along && drag.along[0]) || x !== drag.x, (drag.along && drag.along[1]) || y !== drag.y];
        const lines = drag.handle.edit(drag.lines, u, v, page.snap(), drag.along);
        if (lines.text === page.lines()[lines.line].text)
            return;
        drag.moved = true;
        page.setLines(lines.lines, { line: lines.line, expect: lines.expect });
    });
    const end = () => {
        if (drag && drag.kind === 'edit' && drag.moved)
            page.endDrag();
        drag = null;
    };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
    canvas.addEventListener('pointerleave', () => {
        if (state.hover && state.hover.view === view) {
            state.hover = null;
            canvas.dataset.hover = '';
            player.show();
        }
    });
    canvas.addEventListener('keydown', (event) => viewKey(view, event));
}

// The handle a press would grab, shown larger before the press.
function showHover(view, x, y) {
    const grabbed = page.lines() && Rows.rowsCurrent(page.lines()) ? edit.grab(view, grabbable(view, page.selected(), x, y), page.selected(), x, y) : null;
    const before = state.hover ? state.hover.handle : null;
    state.hover = grabbed ? { view, handle: grabbed.handle } : null;
    view.canvas.dataset.hover = grabbed ? grabbed.handle.kind : '';
    view.canvas.style.cursor = grabbed ? 'move' : '';
    const same = before && grabbed && before.kind === grabbed.handle.kind && before.place[0] === grabbed.handle.place[0] && before.place[1] === grabbed.handle.place[1];
    if (!same && (before || grabbed))
        player.show();
}

// The nudges pressed, one at a time: each moves the picked handle of the selected area as
// the rows of the text on show have it, so one pressed while a cut runs waits for its rows.
function nudgeWaiting() {
    const area = Rows.rowsCurrent(page.lines()) ? Rows.selectedArea(page.selected()) : null;
    if (!area) {
        if (!Rows.rows() || page.selected() < 0)
            state.nudges = [];
        return;
    }
    const { view, move } = state.nudges.shift();
    const handles = edit.handlesOf(view, area);
    state.picked = state.picked >= 0 && state.picked < handles.length ? state.picked : 0;
    const made = edit.nudge(page.lines(), handles[state.picked], move[0], move[1], page.snap());
    page.setLines(made.lines, { record: true, line: made.line, expect: made.expect });
}

// The keys of the list and of the views: the arrows select the previous or next area,
// Delete deletes it, Ctrl+D duplicates it, Alt and an arrow move its line.
function lineKey(event) {
    if (event.altKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
        page.moveSelected(event.key === 'ArrowUp');
    } else if (event.key === 'Delete') {
        page.lineEdit((l, i) => T.deleteLine(l, i), null);
    } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'd') {
        page.lineEdit((l, i) => T.duplicateLine(l, i), 1);
    } else if (!event.ctrlKey && !event.metaKey && !event.shiftKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown' || event.key === 'Home' || event.key === 'End')) {
        selectNear(event.key);
    } else {
        return false;
    }
    event.preventDefault();
    event.stopPropagation();
    return true;
}

// The area before or after the selected one in the list, or its first or last, selected;
// the list's row of it takes the focus when the list has it.
function selectNear(key) {
    const areas = Rows.areaRows();
    if (!areas.length)
        return;
    const at = areas.indexOf(page.selected());
    const next = key === 'Home' ? 0 : key === 'End' ? areas.length - 1
        : at < 0 ? (key === 'ArrowUp' ? areas.length - 1 : 0)
            : Math.min(Math.max(at + (key === 'ArrowUp' ? -1 : 1), 0), areas.length - 1);
    page.select(areas[next]);
    panel.focusArea(next);
}

// In a view, besides the keys of the list: the left and right arrows pick the selected
// area's previous or next handle, and Shift with an arrow moves the picked handle by the
// grid step along the view's axes.
function viewKey(view, event) {
    const area = Rows.selectedArea(page.selected());
    const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
    if (event.shiftKey && arrows[event.key] && area && !event.ctrlKey && !event.altKey && !event.metaKey) {
        state.nudges.push({ view, move: arrows[event.key] });
        nudgeWaiting();
    } else if ((event.key === 'ArrowLeft' || event.key === 'ArrowRight') && area && !event.ctrlKey && !event.altKey && !event.metaKey) {
        const count = edit.handlesOf(view, area).length;
        state.picked = ((state.picked < 0 ? (event.key === 'ArrowRight' ? -1 : 0) : state.picked) + (event.key === 'ArrowRight' ? 1 : -1) + count) % count;
        player.show();
    } else {
        lineKey(event);
        return;
    }
    event.preventDefault();
    event.stopPropagation();
}

export { listenToViews, lineKey, picked, hovered, forgetPicked, rowsChanged, showHandles };

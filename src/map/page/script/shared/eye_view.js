// The camera's eye: what the active camera sees, in wireframe, and a note of how large
// the player is in its frame.
import { data } from './page_data.js';
import { element } from './dom.js';
import { eyeBasis, toEye, clipSegment, eyeSpread, projectEye, boxEdges, playerBox, NearPlane } from './eye_geometry.js';
import { shapeOf } from './shapes.js';
import { areaExtents } from './area_extents.js';
import { makeDots, paintDot, layDots } from './dots.js';
import { chaseCamera, cameraColour, lookName, targetName } from './names.js';

const EyeBackground = '#16202a';
const canvas = element('canvas', { id: 'eye-canvas', width: '320', height: '200' });
const note = element('p', { id: 'eye-note' });

const FieldOfView = 90;
// A wireframe whose sphere spans less than this many pixels across is a dot.
const DotAcross = 2;

// For each film, made when the eye first draws it: the areas in the columns of a coarse grid
// seen from above, each column with a sphere around all of its areas' spheres. A frame passes
// over a column out of sight without looking at its areas; an area's edges are made only
// while it is in sight.
let made = null;
// The film's areas are new: the eye finds their columns again when it next draws.
function refresh() {
    made = null;
}

// About this many areas to a column.
const ColumnShare = 16;

function madeFor(areas) {
    if (made && made.areas === areas)
        return made;
    const count = areas.length;
    const { spheres } = areaExtents(areas);
    const low = [Infinity, Infinity];
    const high = [-Infinity, -Infinity];
    for (let k = 0; k < count; ++k) {
        for (let axis = 0; axis < 2; ++axis) {
            low[axis] = Math.min(low[axis], spheres[4 * k + axis]);
            high[axis] = Math.max(high[axis], spheres[4 * k + axis]);
        }
    }
    const side = Math.max(1, Math.ceil(Math.sqrt(count / ColumnShare)));
    const columnOf = (k) => {
        const at = (axis) => Math.min(side - 1, Math.floor(((spheres[4 * k + axis] - low[axis]) / Math.max(high[axis] - low[axis], 1e-9)) * side));
        return at(1) * side + at(0);
    };
    // The areas of each column in the file's order, from starts[c] to starts[c + 1] in order.
    const starts = new Int32Array(side * side + 1);
    const columns = new Int32Array(count);
    for (let k = 0; k < count; ++k) {
        columns[k] = columnOf(k);
        ++starts[columns[k] + 1];
    }
    for (let c = 0; c < side * side; ++c)
        starts[c + 1] += starts[c];
    const order = new Int32Array(count);
    const next = starts.slice(0, side * side);
    for (let k = 0; k < count; ++k)
        order[next[columns[k]]++] = k;
    // Each column's sphere, around the box of its areas' spheres.
    const columnSpheres = new Float64Array(4 * side * side);
    for (let c = 0; c < side * side; ++c) {
        const from = [Infinity, Infinity, Infinity];
        const to = [-Infinity, -Infinity, -Infinity];
        for (let i = starts[c]; i < starts[c + 1]; ++i) {
            const at = 4 * order[i];
            for (let axis = 0; axis < 3; ++axis) {
                from[axis] = Math.min(from[axis], spheres[at + axis] - spheres[at + 3]);
                to[axis] = Math.max(to[axis], spheres[at + axis] + spheres[at + 3]);
            }
        }
        for (let axis = 0; axis < 3; ++axis)
            columnSpheres[4 * c + axis] = (from[axis] + to[axis]) / 2;
        columnSpheres[4 * c + 3] = Math.hypot(to[0] - from[0], to[1] - from[1], to[2] - from[2]) / 2;
    }
    made = { areas, spheres, starts, order, columnSpheres };
    return made;
}

// The sphere at spheres[at..at+3] in the camera's coordinates: its centre across, up and
// ahead, and its radius.
function sphereInEye(basis, spheres, at) {
    const { origin, right, up, forward } = basis;
    const [dx, dy, dz] = [spheres[at] - origin[0], spheres[at + 1] - origin[1], spheres[at + 2] - origin[2]];
    return [dx * right[0] + dy * right[1] + dz * right[2], dx * up[0] + dy * up[1] + dz * up[2], dx * forward[0] + dy * forward[1] + dz * forward[2]];
}

// The areas in sight of the camera, in the file's order.
function areasInSight(basis, spreadX, spreadY) {
    const { areas, spheres, starts, order, columnSpheres } = madeFor(data.areas);
    const found = [];
    for (let c = 0; c + 1 < starts.length; ++c) {
        if (starts[c] === starts[c + 1] || outOfSight(sphereInEye(basis, columnSpheres, 4 * c), columnSpheres[4 * c + 3], spreadX, spreadY))
            continue;
        for (let i = starts[c]; i < starts[c + 1]; ++i)
            if (!outOfSight(sphereInEye(basis, spheres, 4 * order[i]), spheres[4 * order[i] + 3], spreadX, spreadY))
                found.push(order[i]);
    }
    return { areas, spheres, found: Int32Array.from(found).sort() };
}

// Whether a sphere, in camera coordinates, lies wholly outside what the camera sees.
function outOfSight(centre, radius, spreadX, spreadY) {
    const [x, y, z] = centre;
    if (z + radius < 1)
        return true;
    const sideX = Math.sqrt(1 + spreadX * spreadX);
    const sideY = Math.sqrt(1 + spreadY * spreadY);
    return (z * spreadX - Math.abs(x)) / sideX < -radius || (z * spreadY - Math.abs(y)) / sideY < -radius;
}

function strokeEdges(context, basis, edges, width, height) {
    const [spreadX, spreadY] = eyeSpread(width, height, FieldOfView);
    for (const [a, b] of edges) {
        const segment = clipSegment(toEye(basis, a), toEye(basis, b), spreadX, spreadY);
        if (!segment)
            continue;
        context.moveTo(...projectEye(segment[0], width, height, FieldOfView));
        context.lineTo(...projectEye(segment[1], width, height, FieldOfView));
    }
}

function draw(shot, position, flight, target) {
    const context = canvas.getContext('2d');
    const [w, h] = [canvas.width, canvas.height];
    context.fillStyle = EyeBackground;
    context.fillRect(0, 0, w, h);
    if (shot.camera < 0) {
        note.textContent = chaseCamera()
            ? 'The chase camera follows entity ' + data.focus + ' (' + data.defaultView + ') and looks at ' +
                targetName(shot) + ', as the view line in force says; no fixed camera is on.'
            : 'The player\u2019s own eyes are on; no fixed camera is on.';
        context.fillStyle = '#c8d0d8';
        context.font = '14px sans-serif';
        context.fillText(chaseCamera() ? 'Chase camera' : 'Player\u2019s eyes', 12, 24);
        return;
    }
    const stay = data.cameras[shot.camera].stay;
    const basis = target ? eyeBasis(stay, target.point) : null;
    if (!basis) {
        note.textContent = 'The camera looks at entity ' + shot.lookEntity + ', which is not in the demo now.';
        return;
    }
    context.lineWidth = 1;
    const [spreadX, spreadY] = eyeSpread(w, h, FieldOfView);
    const focal = w / 2 / spreadX;
    const { areas, spheres, found } = areasInSight(basis, spreadX * 1.05, spreadY * 1.05);
    // The dots far off go under the wireframes near by.
    const dots = makeDots(w, h);
    const near = [];
    for (const k of found) {
        const centre = sphereInEye(basis, spheres, 4 * k);
        const radius = spheres[4 * k + 3];
        if (centre[2] > radius + NearPlane && (2 * radius * focal) / (centre[2] - radius) < DotAcross) {
            const [x, y] = projectEye(centre, w, h, FieldOfView);
            paintDot(dots, x - 0.5, y - 0.5, x + 0.5, y + 0.5, cameraColour(areas[k].camera));
        } else {
            near.push(areas[k]);
        }
    }
    layDots(context, dots);
    for (const area of near) {
        context.strokeStyle = cameraColour(area.camera);
        context.beginPath();
        strokeEdges(context, basis, shapeOf(area).edges(area), w, h);
        context.stroke();
    }
    const [low, high] = playerBox(position);
    const figure = boxEdges(low, high);
    context.strokeStyle = '#ffffff';
    context.lineWidth = 2;
    context.beginPath();
    strokeEdges(context, basis, figure, w, h);
    context.stroke();
    // How large the player is in frame, and whether it is in frame at all.
    const centre = toEye(basis, position);
    let inFrame = false;
    if (centre[2] > 1) {
        const [x, y] = projectEye(centre, w, h, FieldOfView);
        inFrame = x >= 0 && x <= w && y >= 0 && y <= h;
    }
    if (flight) {
        const point = toEye(basis, flight.point);
        if (point[2] > 1) {
            const [x, y] = projectEye(point, w, h, FieldOfView);
            context.fillStyle = '#ff4040';
            context.beginPath();
            context.arc(x, y, 4, 0, 2 * Math.PI);
            context.fill();
        }
    }
    const distance = Math.hypot(centre[0], centre[1], centre[2]);
    note.textContent = (inFrame ? 'The player is in frame, ' : 'The player is out of frame, ') +
        Math.round(distance) + ' units from the camera; it looks at ' + lookName(shot) + '.';
}

export { canvas, note, draw, refresh };

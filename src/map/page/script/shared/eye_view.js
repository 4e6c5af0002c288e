// The camera's eye: what the active camera sees, in wireframe, and a note of how large
// the player is in its frame.
import { data } from './page_data.js';
import { element } from './dom.js';
import { eyeBasis, toEye, clipSegment, eyeSpread, projectEye, boxEdges, playerBox } from './eye_geometry.js';
import { shapeOf } from './shapes.js';
import { chaseCamera, cameraColour, lookName, targetName } from './names.js';

const EyeBackground = '#16202a';
const canvas = element('canvas', { id: 'eye-canvas', width: '320', height: '200' });
const note = element('p', { id: 'eye-note' });

const FieldOfView = 90;
// Each area's edges, and a sphere around it by which an area out of sight is passed over;
// made again when the areas change.
let areaEdges = [];
function refresh() {
    areaEdges = data.areas.map(edgesOf);
}

function edgesOf(area) {
    const shape = shapeOf(area);
    return {
        colour: cameraColour(area.camera),
        edges: shape.edges(area),
        ...shape.boundingSphere(area),
    };
}
refresh();

// Whether a sphere, in camera coordinates, lies wholly outside what the camera sees.
function outOfSight(centre, radius, spreadX, spreadY) {
    const [x, y, z] = centre;
    if (z + radius < 1)
        return true;
    const sideX = Math.hypot(1, spreadX);
    const sideY = Math.hypot(1, spreadY);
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
    for (const area of areaEdges) {
        if (outOfSight(toEye(basis, area.centre), area.radius, spreadX * 1.05, spreadY * 1.05))
            continue;
        context.strokeStyle = area.colour;
        context.beginPath();
        strokeEdges(context, basis, area.edges, w, h);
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

// The studio's shot and area checks, after lensmap's own rules (map/model: page_shots,
// shot_checks, shot_frame, map_checks; areas/: the area tests): short shots, comebacks, cuts
// written while the time goes back, shots that lose the focus entity, and the area checks;
// and the cameras that keep the player in frame throughout, the studio's own finding.
import * as film from '../shared/film.js';
import * as shapes from '../shared/shapes.js';
import { roundedNumber, pointText, secondsText } from './studio_plan_numbers.js';

// The checks of the shots.
const ShortShotLength = 0.5;
const ComebackLength = 2;
const OutOfFrameShare = 0.25;
const MaxFindingsPerKind = 50;
// The camera's frame: tan(45 degrees) across, the same scaled to a 320 by 200 picture up,
// and the nearest a point may be in front of the lens.
const SpreadAcross = 1;
const SpreadUp = (SpreadAcross * 200) / 320;
const NearPlane = 1;

function cameraName(cameras, setting, camera) {
    if (camera < 0)
        return 'the default view (' + setting.defaultView + ')';
    return 'the camera at ' + pointText(cameras[camera].stay) + ' (area line ' + cameras[camera].lines.join(', ') + ')';
}

function shotName(shot, i) {
    return 'shot ' + (i + 1) + ' at ' + shot.time;
}

// One kind's findings in time order, the first MaxFindingsPerKind of them, then a line
// that counts the rest.
function addKind(checks, kind, rest) {
    const sorted = kind.map((check, order) => ({ check, order }))
        .sort((a, b) => a.check.time - b.check.time || a.order - b.order).map((entry) => entry.check);
    checks.push(...sorted.slice(0, MaxFindingsPerKind));
    if (sorted.length > MaxFindingsPerKind)
        checks.push({ shot: null, time: null, text: 'and ' + (sorted.length - MaxFindingsPerKind) + ' more ' + rest });
}

function shortShots(shots, cameras, setting) {
    const found = [];
    for (let i = 1; i + 1 < shots.length; ++i)
        if (shots[i].length < ShortShotLength)
            found.push({ shot: i, time: shots[i].start, text: shotName(shots[i], i) + ' lasts only ' + secondsText(shots[i].length) + ': ' + cameraName(cameras, setting, shots[i].camera) });
    return found;
}

function comebacks(shots, cameras, setting) {
    const found = [];
    for (let i = 1; i + 1 < shots.length; ++i) {
        const [before, shot, after] = [shots[i - 1], shots[i], shots[i + 1]];
        if (shot.camera !== before.camera && after.camera === before.camera && shot.length < ComebackLength)
            found.push({ shot: i + 1, time: after.start, text: cameraName(cameras, setting, after.camera) + ' comes back at ' + after.time + ' after one shot of ' + secondsText(shot.length) });
    }
    return found;
}

// The time as the CAM lines print it.
function camTimeText(time) {
    return time.toFixed(8);
}

function cutsWhileTimeGoesBack(cuts, shots) {
    return cuts.filter((cut) => cut.time < cut.played).map((cut) => ({
        shot: film.shotAt(shots, cut.played), time: cut.played,
        text: 'the CAM lines at ' + cut.timeText + ' are written while the time goes back, after ' + camTimeText(cut.played) + ', so the film shows them only then',
    }));
}

// Whether the point (px, py, pz) is in the picture of the camera at eye looking at target:
// the point in the camera's own axes (right, up, ahead), then the four sides of the
// picture. In plain numbers, as it runs for every block of every shot.
function inFrame(eye, target, px, py, pz) {
    let fx = target[0] - eye[0];
    let fy = target[1] - eye[1];
    let fz = target[2] - eye[2];
    const length = Math.hypot(fx, fy, fz);
    if (!(length > 0))
        return false;
    fx /= length;
    fy /= length;
    fz /= length;
    // right = forward x up, where up is z, or y when looking straight up or down.
    const steep = Math.abs(fz) > 0.999;
    let rx = steep ? -fz : fy;
    let ry = steep ? 0 : -fx;
    let rz = steep ? fx : 0;
    const across = Math.hypot(rx, ry, rz);
    if (across > 0) {
        rx /= across;
        ry /= across;
        rz /= across;
    }
    const ux = ry * fz - rz * fy;
    const uy = rz * fx - rx * fz;
    const uz = rx * fy - ry * fx;
    const dx = px - eye[0];
    const dy = py - eye[1];
    const dz = pz - eye[2];
    const ahead = dx * fx + dy * fy + dz * fz;
    return ahead > NearPlane && Math.abs(dx * rx + dy * ry + dz * rz) <= ahead * SpreadAcross &&
        Math.abs(dx * ux + dy * uy + dz * uz) <= ahead * SpreadUp;
}

// The first index of the ascending values at or after t.
function firstAtOrAfter(values, t) {
    let low = 0;
    let high = values.length;
    while (low < high) {
        const middle = (low + high) >> 1;
        if (values[middle] < t)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// The share of a fixed camera's shot, block by block, that has the focus entity out of
// frame; the time of a block runs to the next block's. A block where the target is nowhere
// does not count.
function shareOutOfFrame(data, ends, records, shot) {
    const eye = data.cameras[shot.camera].stay;
    const times = ends.t;
    const looksAtFocus = !shot.lookPoint && String(shot.lookEntity) === data.focus;
    const end = shot.start + shot.length;
    let seen = 0;
    let out = 0;
    for (let k = firstAtOrAfter(times, shot.start); k + 1 < times.length; ++k) {
        if (times[k] >= end)
            break;
        const step = Math.min(times[k + 1], end) - times[k];
        const [x, y, z] = [ends.x[k], ends.y[k], ends.z[k]];
        const target = shot.lookPoint || (looksAtFocus ? [x, y, z] : records.get(shot.lookEntity + ':' + k));
        if (step <= 0 || !target)
            continue;
        seen += step;
        if (!inFrame(eye, target, x, y, z))
            out += step;
    }
    return seen > 0 ? out / seen : 0;
}

// The shots that lose the focus entity; and the cameras that keep it in frame in every
// shot they have, which the studio lists as good news.
function framing(data, ends, projectiles, setting) {
    const records = new Map(projectiles.map((p) => [p.entity + ':' + p.block, p.point]));
    const found = [];
    const losing = new Set();
    const shown = new Set();
    data.shots.forEach((shot, i) => {
        if (shot.camera < 0)
            return;
        const share = shareOutOfFrame(data, ends, records, shot);
        if (shot.length > 0)
            shown.add(shot.camera);
        if (share > 0)
            losing.add(shot.camera);
        if (share > OutOfFrameShare)
            found.push({ shot: i, time: shot.start, frame: true, text: shotName(shot, i) + ' has the focus entity out of frame ' + roundedNumber(100 * share, 0) + '% of its ' + secondsText(shot.length) + ': ' + cameraName(data.cameras, setting, shot.camera) });
    });
    const keeping = [...shown].filter((camera) => !losing.has(camera)).sort((a, b) => a - b)
        .map((camera) => 'The player stays in frame of ' + cameraName(data.cameras, setting, camera) + '.');
    return { found, keeping };
}

// Below this on every axis the squares of the differences add up inside the Real range.
const SafeDifference = 2 ** 62;

// Whether a point is inside an area: a box with its faces, a sphere strictly nearer than
// its radius, and no point of a sphere beyond the Real range's reach.
function pointInArea(x, y, z, area) {
    const [a, b] = [area.a, area.b];
    if (area.kind === 'box')
        return a[0] <= x && x <= b[0] && a[1] <= y && y <= b[1] && a[2] <= z && z <= b[2];
    const [dx, dy, dz] = [x - a[0], y - a[1], z - a[2]];
    if (!(Math.abs(dx) < SafeDifference && Math.abs(dy) < SafeDifference && Math.abs(dz) < SafeDifference))
        return false;
    return Math.sqrt(dx * dx + dy * dy + dz * dz) < b[0];
}

function holdsPoints(area) {
    return area.kind === 'box' || area.b[0] > 0;
}

function square(value) {
    return value * value;
}

function clamp(value, low, high) {
    return Math.min(Math.max(value, low), high);
}

// Whether two areas share a point: boxes that meet on every axis, and share more than a
// face where both have depth; a box and a sphere, or two spheres, nearer than the radii.
function areasOverlap(first, second) {
    if (!holdsPoints(first) || !holdsPoints(second))
        return false;
    const [box, other] = first.kind === 'box' ? [first, second] : [second, first];
    if (box.kind === 'box' && other.kind === 'box') {
        for (let axis = 0; axis < 3; ++axis) {
            const low = Math.max(first.a[axis], second.a[axis]);
            const high = Math.min(first.b[axis], second.b[axis]);
            const bothDeep = first.a[axis] < first.b[axis] && second.a[axis] < second.b[axis];
            if (high < low || (high === low && bothDeep))
                return false;
        }
        return true;
    }
    if (box.kind === 'box') {
        const c = other.a;
        const sum = square(clamp(c[0], box.a[0], box.b[0]) - c[0]) + square(clamp(c[1], box.a[1], box.b[1]) - c[1]) +
            square(clamp(c[2], box.a[2], box.b[2]) - c[2]);
        return sum < square(other.b[0]);
    }
    const [ca, cb] = [first.a, second.a];
    return square(ca[0] - cb[0]) + square(ca[1] - cb[1]) + square(ca[2] - cb[2]) < square(first.b[0] + second.b[0]);
}

// Whether the focus entity stands in the area at some block end. The answers are kept for
// each shape of each demo, so that a drag asks again only for the area it moves.
const enteredByDemo = new WeakMap();

function entered(ends, area) {
    if (!enteredByDemo.has(ends))
        enteredByDemo.set(ends, new Map());
    const known = enteredByDemo.get(ends);
    const key = area.kind + ' ' + area.a.join(' ') + ' ' + area.b.join(' ');
    if (!known.has(key)) {
        let found = false;
        for (let k = 0; k < ends.x.length && !found; ++k)
            found = pointInArea(ends.x[k], ends.y[k], ends.z[k], area);
        known.set(key, found);
    }
    return known.get(key);
}

function addFindings(checks, findings, rest) {
    checks.push(...findings.slice(0, MaxFindingsPerKind));
    if (findings.length > MaxFindingsPerKind)
        checks.push('and ' + (findings.length - MaxFindingsPerKind) + ' more ' + rest);
}

// The P lines whose points a camera's areas took, as lensmap names them.
function stayOrigin(stayLines, camera) {
    const lines = [];
    for (const line of camera.lines) {
        const at = film.lastAtOrBefore(stayLines.length, (k) => stayLines[k], line);
        const stay = at < 0 ? 0 : stayLines[at];
        if (stay !== 0 && !lines.includes(stay))
            lines.push(stay);
    }
    if (!lines.length)
        return 'given before any P line';
    return (lines.length === 1 ? 'of P line ' : 'of P lines ') + lines.join(', ');
}

// lensmap's area checks: the focus entity never seen, no area, stay points outside their
// areas, overlaps of areas with different stay points, areas never entered, unused P lines.
function areaChecksOf(data, areas, demo, stayLines) {
    const checks = [];
    if (!demo.focusSeen)
        checks.push('the focus entity ' + data.focus + ' never appears in the demo, so the camera takes it as standing at (0, 0, 0)');
    if (!areas.length)
        checks.push('the area file gives no area (no C or O line), so the camera never leaves the default view');
    const inside = data.cameras.map(() => false);
    const fromAbove = data.cameras.map(() => false);
    data.areas.forEach((area) => {
        const stay = data.cameras[area.camera].stay;
        inside[area.camera] = inside[area.camera] || pointInArea(stay[0], stay[1], stay[2], area);
        fromAbove[area.camera] = fromAbove[area.camera] || pointInArea(stay[0], stay[1], area.a[2], area);
    });
    addFindings(checks, data.cameras.flatMap((camera, c) => (inside[c] ? [] : [
        'stay point ' + pointText(camera.stay) + ' ' + stayOrigin(stayLines, camera) + ' lies inside none of its areas (' +
        (camera.lines.length === 1 ? 'line ' : 'lines ') + camera.lines.join(', ') + ')' +
        (fromAbove[c] ? '; seen from above it is inside, at another height' : ''),
    ])), 'stay points outside their areas');
    // A sweep along x keeps the pairs to test near the pairs that overlap.
    const spans = data.areas.map((area, i) => ({ low: shapes.shapeOf(area).extent(area).low[0], high: shapes.shapeOf(area).extent(area).high[0], i }))
        .filter((span) => holdsPoints(data.areas[span.i])).sort((a, b) => a.low - b.low);
    const pairs = [];
    spans.forEach((span, k) => {
        for (let j = k + 1; j < spans.length && spans[j].low <= span.high; ++j) {
            const [a, b] = [data.areas[span.i], data.areas[spans[j].i]];
            if (a.camera !== b.camera && areasOverlap(a, b))
                pairs.push([Math.min(span.i, spans[j].i), Math.max(span.i, spans[j].i)]);
        }
    });
    pairs.sort((p, q) => p[0] - q[0] || p[1] - q[1]);
    addFindings(checks, pairs.map(([i, j]) => [data.areas[i].line, data.areas[j].line]).map(([a, b]) => 'areas at lines ' + a + ' and ' + b + ' overlap with different stay points: in the overlap line ' + b +
        ' wins with /P; without /P the one entered first keeps the camera (line ' + b + ' when entered from neither)'), 'overlapping pairs');
    addFindings(checks, data.areas.filter((area) => !area.entered).map((area) => 'the focus entity never enters the area at line ' + area.line),
        'areas the focus entity never enters');
    // A P line is used when an area line comes after it and before the next P line.
    let area = 0;
    const unused = stayLines.filter((line, p) => {
        const next = p + 1 < stayLines.length ? stayLines[p + 1] : Infinity;
        while (area < data.areas.length && data.areas[area].line < line)
            area += 1;
        return !(area < data.areas.length && data.areas[area].line < next);
    });
    addFindings(checks, unused.map((line) => 'the P line at line ' + line + ' is used by no area'), 'unused P lines');
    return checks;
}

export { addKind, shortShots, comebacks, cutsWhileTimeGoesBack, inFrame, framing, entered, areaChecksOf };

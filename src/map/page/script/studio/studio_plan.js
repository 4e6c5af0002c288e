// The studio's film: the page's data made from what the user opened, instead of what lensmap
// wrote. The areas come from the area file's text, the path and the block ends from the LS
// file, and the shots from the CAM text that lensmith wrote for them, read back line by line.
// The cameras, their colours, the shots, the shot checks and the area checks follow
// lensmap's own rules (map/model: map_areas, map_colours, page_shots, shot_checks,
// shot_frame, map_checks; areas/: the area tests) step for step, and a test holds this film
// equal to lensmap's page for the same files and switches. The studio adds one finding of
// its own: the cameras that keep the player in frame throughout.
import * as film from '../shared/film.js';
import * as shapes from '../shared/shapes.js';
import { isUnset, samePoint, secondsText } from './studio_plan_numbers.js';
import { addKind, shortShots, comebacks, cutsWhileTimeGoesBack, inFrame, framing, entered, areaChecksOf } from './studio_plan_checks.js';

const Palette = ['#1f77b4', '#ff7f0e', '#2ca02c', '#d62728', '#9467bd', '#8c564b', '#e377c2', '#bcbd22', '#17becf', '#393b79'];
const DefaultColour = '#8c8c8c';
// Beyond this many cameras the colours are taken in turn.
const MaxCamerasPlaced = 4000;

// One camera for each stay point, in the order of its first area.
function camerasOf(areas) {
    const cameras = [];
    const areaCamera = areas.map((area) => {
        let index = cameras.findIndex((camera) => samePoint(camera.stay, area.stay));
        if (index < 0) {
            index = cameras.length;
            cameras.push({ stay: area.stay, views: [], lines: [], stayIndex: area.stayIndex });
        }
        const camera = cameras[index];
        if (!isUnset(area.view) && !camera.views.some((view) => samePoint(view, area.view)))
            camera.views.push(area.view);
        camera.lines.push(area.number);
        return index;
    });
    chooseColours(cameras, areas, areaCamera);
    return { cameras, areaCamera };
}

// Each camera takes the colour whose nearest camera of that colour lies farthest from it in
// the plane, measured between the rectangles its areas and stay point cover.
function chooseColours(cameras, areas, areaCamera) {
    const count = cameras.length;
    const colours = new Array(count).fill(0);
    if (count <= MaxCamerasPlaced) {
        const extents = cameras.map(() => [Infinity, Infinity, -Infinity, -Infinity]);
        const include = (e, minX, minY, maxX, maxY) => {
            e[0] = Math.min(e[0], minX);
            e[1] = Math.min(e[1], minY);
            e[2] = Math.max(e[2], maxX);
            e[3] = Math.max(e[3], maxY);
        };
        areas.forEach((area, i) => {
            const { low, high } = shapes.shapeOf(area).extent(area);
            include(extents[areaCamera[i]], low[0], low[1], high[0], high[1]);
        });
        cameras.forEach((camera, c) => {
            if (!isUnset(camera.stay))
                include(extents[c], camera.stay[0], camera.stay[1], camera.stay[0], camera.stay[1]);
        });
        const gap = (a, b) => Math.max(Math.max(0, a[0] - b[2], b[0] - a[2]), Math.max(0, a[1] - b[3], b[1] - a[3]));
        for (let c = 0; c < count; ++c) {
            const nearest = new Array(Palette.length).fill(Infinity);
            for (let other = 0; other < c; ++other)
                nearest[colours[other]] = Math.min(nearest[colours[other]], gap(extents[c], extents[other]));
            colours[c] = nearest.indexOf(Math.max(...nearest));
        }
    } else {
        for (let c = 0; c < count; ++c)
            colours[c] = c % Palette.length;
    }
    const uses = new Array(Palette.length).fill(0);
    colours.forEach((colour) => { uses[colour] += 1; });
    cameras.forEach((camera, c) => {
        camera.colour = Palette[colours[c]];
        camera.label = uses[colours[c]] > 1 ? 'S' + (c + 1) : '';
    });
}

// The camera whose stay point a stay line's numbers name, to the CAM file's 5 decimals.
function cameraOfStay(cameras, text) {
    const point = text.split(' ').map(Number);
    return cameras.findIndex((camera) => camera.stay.every((v, k) => Math.abs(v - point[k]) < 5e-6));
}

// The CAM text's timed lines after the header, in runs of one time each: one run a cut.
function cutsOf(camText) {
    const lines = camText.split('\r\n').filter((line) => line !== '');
    const cuts = [];
    for (const line of lines.slice(3)) {
        const time = line.slice(0, line.indexOf(' '));
        if (!cuts.length || cuts[cuts.length - 1].time !== time)
            cuts.push({ time, lines: [] });
        cuts[cuts.length - 1].lines.push(line);
    }
    return cuts;
}

// The block whose CAM lines a cut's are: the next one from block on whose time prints as
// the lines' time does, to 8 decimals.
function blockOfCut(ends, from, timeText) {
    const time = Number(timeText);
    for (let k = from; k < ends.time.length; ++k)
        if (Math.abs(ends.time[k] - time) <= 5e-9 * Math.max(1, Math.abs(time)))
            return k;
    return -1;
}

function applyLine(shot, rest, cameras, setting) {
    if (rest === setting.defaultView) {
        shot.camera = -1;
        shot.cameraText = rest;
    } else if (rest.startsWith('stay ')) {
        shot.cameraText = rest.slice(5);
        shot.camera = cameraOfStay(cameras, shot.cameraText);
    } else if (rest.startsWith('view e')) {
        shot.look = rest.slice(5);
        shot.lookPoint = null;
        shot.lookEntity = Number(rest.slice(6));
    } else if (rest.startsWith('view ')) {
        shot.look = rest.slice(5);
        shot.lookPoint = rest.slice(5).split(' ').map(Number);
    }
}

function showsTheSame(a, b) {
    return a.cameraText === b.cameraText && a.look === b.look;
}

// The header's shot, then one for each cut that changes the camera or its target, each
// starting at the play time of its block; without a shot that the next one replaces at its
// own start, nor one that then shows what the one before it shows.
function shotsOf(camText, cameras, setting, ends) {
    const times = ends.t;
    const header = {
        time: '0', start: times.length ? times[0] : 0, camera: -1, cameraText: setting.defaultView,
        look: 'e' + setting.focus, lookPoint: null, lookEntity: Number(setting.focus), lines: '',
    };
    const shots = [header];
    const cuts = [];
    let from = 0;
    for (const cut of cutsOf(camText)) {
        const block = blockOfCut(ends, from, cut.time);
        const before = shots[shots.length - 1];
        const shot = { ...before, time: cut.time, lines: '' };
        for (const line of cut.lines) {
            shot.lines += line + '\n';
            applyLine(shot, line.slice(line.indexOf(' ') + 1), cameras, setting);
        }
        if (block >= 0)
            from = block + 1;
        if (showsTheSame(shot, before))
            continue;
        shot.start = block >= 0 ? times[block] : Number(cut.time);
        shots.push(shot);
        cuts.push({ time: block >= 0 ? ends.time[block] : Number(cut.time), timeText: cut.time, played: shot.start });
    }
    const seen = [];
    shots.forEach((shot, i) => {
        const replaced = i + 1 < shots.length && shots[i + 1].start <= shot.start;
        if (!replaced && !(seen.length && showsTheSame(seen[seen.length - 1], shot)))
            seen.push(shot);
    });
    const end = times.length ? times[times.length - 1] : 0;
    seen.forEach((shot, i) => {
        const next = i + 1 < seen.length ? seen[i + 1].start : Math.max(end, shot.start);
        shot.length = next - shot.start;
    });
    return { shots: seen, cuts };
}

// The flights of tracked projectiles: from the shot that turns to one to the shot that
// turns away, along the places the LS file gave for it.
function flightsOf(shots, projectiles, focus) {
    const flights = [];
    shots.forEach((shot, i) => {
        if (shot.lookPoint || String(shot.lookEntity) === focus)
            return;
        if (i > 0 && !shots[i - 1].lookPoint && shots[i - 1].lookEntity === shot.lookEntity)
            return;
        let k = i + 1;
        while (k < shots.length && !shots[k].lookPoint && shots[k].lookEntity === shot.lookEntity)
            k += 1;
        const end = k < shots.length ? shots[k].start : shot.start + shot.length;
        const seen = projectiles.filter((p) => p.entity === shot.lookEntity && p.t >= shot.start && p.t <= end);
        flights.push({ entity: shot.lookEntity, t: seen.map((p) => p.t), points: seen.map((p) => p.point), end });
    });
    return flights;
}

// setting: the names, the switches' focus and default view; areas: the text model's
// areas; demo: the LS file's path, block ends and projectiles; camText: what lensmith
// wrote; stayLines: the numbers of the area file's P lines.
function plan(setting, areas, demo, camText, stayLines = []) {
    const { cameras, areaCamera } = camerasOf(areas);
    const path = demo.path;
    const ends = demo.blockEnds;
    const end = ends.t.length ? ends.t[ends.t.length - 1] : 0;
    const data = {
        lsName: setting.lsName, areaName: setting.areaName, pageName: '', switches: setting.switches || 'none',
        focus: setting.focus, defaultView: setting.defaultView, chaseCamera: setting.chaseCamera,
        defaultColour: DefaultColour,
        start: ends.t.length ? ends.t[0] : 0, end, cameras,
        areas: areas.map((area, i) => ({
            line: area.number, kind: area.kind, index: area.index,
            a: area.a, b: area.b,
            camera: areaCamera[i], view: isUnset(area.view) ? null : area.view, entered: entered(ends, area),
        })),
    };
    data.areaChecks = areaChecksOf(data, areas, demo, stayLines);
    const made = shotsOf(camText, cameras, setting, ends);
    data.shots = made.shots;
    data.path = { t: path.t, x: path.x, y: path.y, z: path.z, camera: path.t.map((t) => data.shots[film.shotAt(data.shots, t)].camera) };
    data.flights = flightsOf(data.shots, demo.projectiles, setting.focus);
    const frame = framing(data, ends, demo.projectiles, setting);
    data.shotChecks = [];
    addKind(data.shotChecks, shortShots(data.shots, cameras, setting), 'short shots');
    addKind(data.shotChecks, comebacks(data.shots, cameras, setting), 'comebacks');
    addKind(data.shotChecks, cutsWhileTimeGoesBack(made.cuts, data.shots), 'cuts written while the time goes back');
    addKind(data.shotChecks, frame.found, 'shots that lose the focus entity');
    data.confirmations = frame.keeping;
    data.summary = areas.length + ' areas, ' + demo.blocks + ' blocks, ' + secondsText(end - data.start) + ', ' + (data.shots.length - 1) + ' cuts';
    return data;
}

// The shots of the new film that the last one did not have, by their start, camera and
// target.
function changedShots(before, after) {
    const key = (shot) => shot.time + '|' + shot.cameraText + '|' + shot.look;
    const old = new Set((before || []).map(key));
    return after.map((shot) => before !== null && !old.has(key(shot)));
}

export { plan, changedShots, cutsOf, inFrame };

// The studio's film: the page's data made from what the user opened, instead of what lensmap
// wrote. The areas come from the area file's text, the path and the block ends from the LS
// file, and the shots from the CAM text that lensmith wrote for them, read back line by line.
// The cameras, their colours, the shots, the shot checks and the area checks follow
// lensmap's own rules (map/model: map_areas, map_colours, page_shots, shot_checks,
// shot_frame, map_checks; areas/: the area tests) step for step, and a test holds this film
// equal to lensmap's page for the same files and switches. The studio adds one finding of
// its own: the cameras that keep the player in frame throughout.
Lensmap.define('studio_plan', (need) => {
    const film = need('film');
    const shapes = need('shapes');
    const Palette = ['#1f77b4', '#ff7f0e', '#2ca02c', '#d62728', '#9467bd', '#8c564b', '#e377c2', '#bcbd22', '#17becf', '#393b79'];
    const DefaultColour = '#8c8c8c';
    const Unset = 9457864;
    // Beyond this many cameras the colours are taken in turn.
    const MaxCamerasPlaced = 4000;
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

    function isUnset(point) {
        return point.some((v) => v === Unset);
    }

    function samePoint(a, b) {
        return a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
    }

    // A number as its shortest text, a rounded one without trailing zeros; no "-0".
    function shortNumber(value) {
        return Object.is(value, -0) ? '0' : String(value);
    }

    function roundedNumber(value, decimals) {
        let text = value.toFixed(decimals);
        if (text.includes('.'))
            text = text.replace(/0+$/, '').replace(/\.$/, '');
        return /^-[0.]*$/.test(text) ? '0' : text;
    }

    function pointText(point) {
        return '(' + point.map(shortNumber).join(', ') + ')';
    }

    function secondsText(seconds) {
        return roundedNumber(seconds, 2) + ' s';
    }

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

    return { plan, changedShots, cutsOf, inFrame };
});

// The studio's film: the page's data made from what the user opened, instead of what lensmap
// wrote. The areas come from the area file's text, the path from the LS file, and the shots
// from the CAM text that lensmith wrote for them, read back line by line. The checks add
// how much of each fixed camera's shot the player spends out of its frame.
Lensmap.define('studio_plan', (need) => {
    const film = need('film');
    const eye = need('eye_geometry');
    const Palette = ['#1f77b4', '#ff7f0e', '#2ca02c', '#d62728', '#9467bd', '#8c564b', '#e377c2', '#bcbd22', '#17becf', '#393b79'];
    const DefaultColour = '#8c8c8c';
    const Unset = 9457864;
    // The checks of the shots, as lensmap's page makes them.
    const ShortShotLength = 0.5;
    const ComebackLength = 2;
    // The camera's eye: its field of view and its picture's shape.
    const FieldOfView = 90;
    const EyeSize = [320, 200];
    const FrameSamples = 64;

    function isUnset(point) {
        return point.some((v) => v === Unset);
    }

    function samePoint(a, b) {
        return a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
    }

    // One camera for each stay point, in the order of its first area, as lensmap draws them.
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
        const shared = cameras.length > Palette.length;
        cameras.forEach((camera, i) => {
            camera.colour = Palette[i % Palette.length];
            camera.label = shared ? 'S' + (i + 1) : '';
        });
        return { cameras, areaCamera };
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

    function shotsOf(camText, cameras, setting, end) {
        const header = {
            time: '0', start: Math.min(0, setting.start), camera: -1, cameraText: setting.defaultView,
            look: 'e' + setting.focus, lookPoint: null, lookEntity: Number(setting.focus), lines: '',
        };
        const shots = [header];
        for (const cut of cutsOf(camText)) {
            const shot = { ...shots[shots.length - 1], time: cut.time, lines: '' };
            for (const line of cut.lines) {
                const rest = line.slice(line.indexOf(' ') + 1);
                shot.lines += line + '\n';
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
            shot.start = Math.max(shots[shots.length - 1].start, Number(cut.time));
            shots.push(shot);
        }
        shots.forEach((shot, i) => {
            const next = i + 1 < shots.length ? shots[i + 1].start : Math.max(end, shot.start);
            shot.length = next - shot.start;
        });
        // A shot that another replaces at its own start is never on screen.
        return shots.filter((shot, i) => shot.length > 0 || i + 1 === shots.length);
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

    function secondsText(seconds) {
        return String(Math.round(seconds * 100) / 100) + ' s';
    }

    function cameraName(cameras, setting, camera) {
        if (camera < 0)
            return 'the default view (' + setting.defaultView + ')';
        const stay = cameras[camera].stay.map((v) => String(Math.round(v * 100) / 100)).join(', ');
        return 'the camera at (' + stay + ') (area line ' + cameras[camera].lines.join(', ') + ')';
    }

    function shotChecksOf(shots, cameras, setting) {
        const checks = [];
        for (let i = 1; i + 1 < shots.length; ++i) {
            const shot = shots[i];
            if (shot.length < ShortShotLength)
                checks.push({ shot: i, time: shot.start, text: 'shot ' + (i + 1) + ' at ' + shot.time + ' lasts only ' + secondsText(shot.length) + ': ' + cameraName(cameras, setting, shot.camera) });
            const before = shots[i - 1];
            const after = shots[i + 1];
            if (shot.camera !== before.camera && after.camera === before.camera && shot.length < ComebackLength)
                checks.push({ shot: i + 1, time: after.start, text: cameraName(cameras, setting, after.camera) + ' comes back at ' + after.time + ' after one shot of ' + secondsText(shot.length) });
        }
        return checks;
    }

    // Whether the player's origin is in the picture of the camera at stay looking at target.
    function inFrame(stay, target, position) {
        const basis = target ? eye.eyeBasis(stay, target) : null;
        if (!basis)
            return false;
        const centre = eye.toEye(basis, position);
        if (centre[2] <= 1)
            return false;
        const [x, y] = eye.projectEye(centre, EyeSize[0], EyeSize[1], FieldOfView);
        return x >= 0 && x <= EyeSize[0] && y >= 0 && y <= EyeSize[1];
    }

    // The share of a fixed camera's shot in which the player is out of its frame, from
    // moments spread evenly over the shot.
    function outOfFrameShare(data, shot) {
        const stay = data.cameras[shot.camera].stay;
        let out = 0;
        for (let k = 0; k < FrameSamples; ++k) {
            const t = shot.start + ((k + 0.5) / FrameSamples) * shot.length;
            const target = film.targetAt(data, shot, t);
            if (!inFrame(stay, target && target.point, film.positionAt(data.path, t)))
                out += 1;
        }
        return out / FrameSamples;
    }

    // The shots in which the player leaves the frame, and the cameras that keep it in frame
    // in every shot they have.
    function frameChecksOf(data, setting) {
        const checks = [];
        const losing = new Set();
        const shown = new Set();
        data.shots.forEach((shot, i) => {
            if (shot.camera < 0 || shot.length <= 0)
                return;
            shown.add(shot.camera);
            const share = outOfFrameShare(data, shot);
            if (share > 0) {
                losing.add(shot.camera);
                checks.push({ shot: i, time: shot.start, frame: true, text: 'shot ' + (i + 1) + ' at ' + shot.time + ': the player is out of frame ' + Math.round(share * 100) + '% of the time: ' + cameraName(data.cameras, setting, shot.camera) });
            }
        });
        const keeping = [...shown].filter((camera) => !losing.has(camera)).sort((a, b) => a - b)
            .map((camera) => 'The player stays in frame of ' + cameraName(data.cameras, setting, camera) + '.');
        return { checks, keeping };
    }

    // setting: the names, the switches' focus and default view; areas: the text model's
    // areas; demo: the LS file's path and projectiles; camText: what lensmith wrote.
    function plan(setting, areas, demo, camText) {
        const { cameras, areaCamera } = camerasOf(areas);
        const path = demo.path;
        const start = path.t.length ? Math.min(0, path.t[0]) : 0;
        const end = path.t.length ? path.t[path.t.length - 1] : 0;
        const data = {
            lsName: setting.lsName, areaName: setting.areaName, pageName: '', switches: setting.switches || 'none',
            focus: setting.focus, defaultView: setting.defaultView, chaseCamera: setting.chaseCamera,
            defaultColour: DefaultColour,
            start: path.t.length ? path.t[0] : 0, end, cameras,
            areas: areas.map((area, i) => ({
                line: area.number, kind: area.kind, index: area.index,
                a: area.a, b: area.b,
                camera: areaCamera[i], view: isUnset(area.view) ? null : area.view, entered: true,
            })),
            areaChecks: [],
        };
        data.shots = shotsOf(camText, cameras, { ...setting, start }, end);
        data.path = { t: path.t, x: path.x, y: path.y, z: path.z, camera: path.t.map((t) => data.shots[film.shotAt(data.shots, t)].camera) };
        data.flights = flightsOf(data.shots, demo.projectiles, setting.focus);
        const frame = frameChecksOf(data, setting);
        data.shotChecks = shotChecksOf(data.shots, cameras, setting).concat(frame.checks).sort((a, b) => a.time - b.time);
        data.areaChecks.push(...frame.keeping);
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

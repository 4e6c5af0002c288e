// What the pointer is over in a view, as the SVG's titles tell it: a cut mark with its time
// and CAM lines, else the last area drawn there.
Lensmap.define('hover', (need) => {
    const data = need('page_data');
    const { positionAt } = need('film');
    const { toScreen, toWorld } = need('plan_view');
    const { pointText } = need('names');
    const { cutsAround } = need('plan_drawing');

    // Only the cut marks drawn, those around the moment the view shows, are looked at.
    function hoverText(view, x, y) {
        const shots = data.shots;
        for (const i of cutsAround(view.moment ?? data.start)) {
            const [cx, cy] = toScreen(view, positionAt(data.path, shots[i].start));
            if (Math.hypot(cx - x, cy - y) <= 6)
                return 'Cut at ' + shots[i].time + ' (shot ' + (i + 1) + '):\n' + shots[i].lines;
        }
        const [a, b] = view.axes;
        const [u, v] = toWorld(view, x, y);
        for (let k = data.areas.length - 1; k >= 0; --k) {
            const area = data.areas[k];
            const inside = area.kind === 'box'
                ? u >= area.a[a] && u <= area.b[a] && v >= area.a[b] && v <= area.b[b]
                : Math.hypot(u - area.a[a], v - area.a[b]) <= Math.abs(area.b[0]);
            if (!inside)
                continue;
            const shape = area.kind === 'box'
                ? 'box from ' + pointText(area.a) + ' to ' + pointText(area.b)
                : 'sphere at ' + pointText(area.a) + ', radius ' + Math.abs(area.b[0]);
            const camera = data.cameras[area.camera];
            return 'Area line ' + area.line + ': ' + shape + '\nstay point ' + pointText(camera.stay) +
                (area.view ? ', view point ' + pointText(area.view) : ', looks at the focus entity') +
                (area.entered ? '' : '\nthe focus entity never enters it');
        }
        return '';
    }

    return { hoverText };
});

// What the pointer is over in a view, as the SVG's titles tell it: a cut mark with its time
// and CAM lines, else the last area drawn there.
import { data } from '../shared/page_data.js';
import { positionAt } from '../shared/film.js';
import { toScreen, toWorld } from '../shared/plan_view.js';
import { pointText } from '../shared/names.js';
import { shapeOf } from '../shared/shapes.js';
import { cutsAround } from '../shared/plan_drawing.js';

// Only the cut marks drawn, those around the moment the view shows, are looked at.
function hoverText(view, x, y) {
    const shots = data.shots;
    for (const i of cutsAround(view.moment ?? data.start)) {
        const [cx, cy] = toScreen(view, positionAt(data.path, shots[i].start));
        if (Math.hypot(cx - x, cy - y) <= 6)
            return 'Cut at ' + shots[i].time + ' (shot ' + (i + 1) + '):\n' + shots[i].lines;
    }
    const [u, v] = toWorld(view, x, y);
    for (let k = data.areas.length - 1; k >= 0; --k) {
        const area = data.areas[k];
        if (!shapeOf(area).insideInPlane(area, view.axes, u, v))
            continue;
        const camera = data.cameras[area.camera];
        return 'Area line ' + area.line + ': ' + area.shape + '\nstay point ' + pointText(camera.stay) +
            (area.view ? ', view point ' + pointText(area.view) : ', looks at the focus entity') +
            (area.entered ? '' : '\nthe focus entity never enters it');
    }
    return '';
}

export { hoverText };

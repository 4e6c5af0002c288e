// The legend of the views: what each mark stands for.
import { element } from './dom.js';
import { Window } from './plan_drawing.js';

const Entries = [
    ['entity', 'the focus entity'],
    ['camera', 'a camera; its dashes lead to its view points (crosses)'],
    ['active', 'the active camera and its line of sight'],
    ['path', 'the path in the colour of the camera on, full for ' + Window + ' s either side of the time shown, faint elsewhere'],
    ['cut', 'a cut'],
    ['flight', 'a tracked projectile and its flight'],
];

function makeLegend() {
    return element('ul', { id: 'legend', 'aria-label': 'Legend' },
        ...Entries.map(([mark, text]) => element('li', {}, element('span', { class: 'mark ' + mark, 'aria-hidden': 'true' }), text)));
}

export { makeLegend };

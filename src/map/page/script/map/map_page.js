// The map page: its parts laid out, the moment shown on every one of them, and the keys,
// buttons and address that drive the film.
import { data } from '../shared/page_data.js';
import { element } from '../shared/dom.js';
import * as film from '../shared/film.js';
import { cameraName, lookName, looksAtFlight } from '../shared/names.js';
import * as planView from '../shared/plan_view.js';
import { drawViewNow } from '../shared/plan_drawing.js';
import { listenToView } from './view_gestures.js';
import * as eye from '../shared/eye_view.js';
import * as timeline from '../shared/timeline.js';
import * as player from '../shared/player.js';
import { makeLegend } from '../shared/legend.js';
import * as shotList from '../shared/shot_list.js';

const Speeds = [0.25, 0.5, 1, 2, 4, 8];

const topView = planView.makeView(element('canvas', {
    id: 'top-canvas', role: 'img', 'aria-label': 'The level from above; the wheel zooms, dragging pans' }), [0, 1]);
const sideView = planView.makeView(element('canvas', {
    id: 'side-canvas', role: 'img', 'aria-label': 'The level from the side; the wheel zooms, dragging pans' }),
[planView.longerAxis(), 2]);
const views = [topView, sideView];
// The moment last drawn, which a zoom or pan of one view draws again on that view alone.
let shown = null;
for (const view of views)
    planView.whenStale(view, () => drawView(view));
const now = element('div', { id: 'now', role: 'status', 'aria-live': 'off' });
const button = (id, text, label) => element('button', { id, type: 'button', title: label, 'aria-label': label }, text);
const playButton = button('play', 'Play', 'Play or pause (space bar)');
const previousButton = button('previous-cut', '\u25c0 Cut', 'Previous cut (left arrow)');
const nextButton = button('next-cut', 'Cut \u25b6', 'Next cut (right arrow)');
const fitButton = button('fit', 'Fit', 'Show everything');
const followButton = button('follow', 'Follow', 'Keep the entity in the middle of the views');
followButton.setAttribute('aria-pressed', 'false');
const zoomOutButton = button('timeline-out', '\u2212', 'Zoom the timeline out');
const zoomInButton = button('timeline-in', '+', 'Zoom the timeline in');
// Choices are groups of buttons, one of them pressed, so that Tab and Enter reach each.
function choices(id, label, values, text) {
    return element('div', { id, class: 'choices', role: 'group', 'aria-label': label },
        ...values.map((value) => element('button', { type: 'button', 'data-value': String(value), 'aria-pressed': 'false' }, text(value))));
}
function choose(group, value) {
    for (const choice of group.children)
        choice.setAttribute('aria-pressed', choice.dataset.value === String(value) ? 'true' : 'false');
}
const speedChoices = choices('speed', 'Playing speed', Speeds, (speed) => speed + '\u00d7');
choose(speedChoices, 1);
const axisChoices = choices('side-axis', 'The side view shows this axis against z', [0, 1], (axis) => (axis ? 'y' : 'x') + ' against z');
choose(axisChoices, planView.longerAxis());
const timeLabel = element('output', { id: 'time', 'aria-label': 'Time shown' });
const state = { following: false };

function buildPage() {
    const files = data.lsName + ' with ' + data.areaName + ', switches: ' + data.switches;
    document.body.append(
        element('header', {},
            element('h1', {}, 'Lensmap'),
            element('p', { class: 'files' }, files),
            element('p', { class: 'summary' }, data.summary)),
        element('main', {},
            element('section', { id: 'views', 'aria-label': 'Views' },
                element('div', { class: 'view', id: 'top-view' },
                    element('div', { class: 'view-head' }, element('span', {}, 'From above: x right, y up'), followButton, fitButton),
                    topView.canvas),
                element('div', { class: 'view', id: 'side-view' },
                    element('div', { class: 'view-head' }, element('span', {}, 'From the side:'), axisChoices),
                    sideView.canvas)),
            element('aside', {},
                element('div', { id: 'eye' }, element('div', { class: 'view-head' }, 'Camera\u2019s eye'), eye.canvas, eye.note),
                now,
                makeLegend()),
            element('section', { id: 'player', 'aria-label': 'Player' },
                element('div', { class: 'controls' }, previousButton, playButton, nextButton, speedChoices, timeLabel,
                    element('span', { class: 'timeline-zoom' }, 'Timeline', zoomOutButton, zoomInButton)),
                timeline.canvas),
            element('section', { id: 'lists' },
                element('div', {}, element('h2', {}, 'Shots'), shotList.box),
                element('div', {}, element('h2', {}, 'Checks'), shotList.checkList))));
    shotList.build(player.seek);
}

function sizeCanvases() {
    views.forEach(planView.resize);
    timeline.resize();
}

// The moment at time t, on every part of the page.
function drawMoment(t) {
    const shots = data.shots;
    const { shotIndex, shot, position, flight, target } = film.momentAt(data, t);
    const text = film.timeText(t);
    now.dataset.time = text;
    now.dataset.shot = String(shotIndex + 1);
    now.dataset.camera = shot.cameraText;
    now.dataset.look = shot.look;
    now.textContent = text + ' s \u2014 shot ' + (shotIndex + 1) + ' of ' + shots.length + ', ' +
        cameraName(shot.camera) + ', looking at ' + lookName(shot) + (looksAtFlight(shot, flight) ? '; projectile ' + flight.entity + ' tracked' : '');
    timeLabel.textContent = text;
    shotList.markCurrent(shotIndex);
    shown = { t, shot, position, flight, target };
    for (const view of views) {
        if (state.following)
            planView.centreOn(view, position);
        drawView(view);
    }
    eye.draw(shot, position, flight, target);
    timeline.draw(t);
}

// The moment shown, drawn again on one view after it zoomed or panned: nothing else on
// the page has changed.
function drawView(view) {
    if (shown)
        drawViewNow(view, shown.t, shown.shot, shown.position, shown.flight, shown.target);
}

// A drag ends following at its first move; the moves after it change nothing here.
function setFollowing(following) {
    if (state.following === following)
        return;
    state.following = following;
    followButton.setAttribute('aria-pressed', following ? 'true' : 'false');
    player.show();
}

function listen() {
    player.onMoment(drawMoment);
    player.onPlaying((playing) => { playButton.textContent = playing ? 'Pause' : 'Play'; });
    views.forEach((view) => listenToView(view, () => drawView(view), () => setFollowing(false)));
    timeline.listen(player.seek);
    playButton.addEventListener('click', () => player.setPlaying(!player.state.playing));
    previousButton.addEventListener('click', () => player.jumpToCut(false));
    nextButton.addEventListener('click', () => player.jumpToCut(true));
    fitButton.addEventListener('click', () => {
        views.forEach(planView.fit);
        setFollowing(false);
        views.forEach(drawView);
    });
    followButton.addEventListener('click', () => setFollowing(!state.following));
    zoomOutButton.addEventListener('click', () => timeline.zoomAtTime(2));
    zoomInButton.addEventListener('click', () => timeline.zoomAtTime(0.5));
    speedChoices.addEventListener('click', (event) => {
        const choice = event.target.closest('[data-value]');
        if (!choice)
            return;
        choose(speedChoices, choice.dataset.value);
        player.setSpeed(Number(choice.dataset.value));
    });
    axisChoices.addEventListener('click', (event) => {
        const choice = event.target.closest('[data-value]');
        if (!choice)
            return;
        choose(axisChoices, choice.dataset.value);
        planView.setAxes(sideView, [Number(choice.dataset.value), 2]);
        planView.fit(sideView);
        player.show();
    });
    document.addEventListener('keydown', (event) => {
        const tag = event.target.tagName;
        if (tag === 'SELECT' || tag === 'INPUT' || event.altKey || event.ctrlKey || event.metaKey || event.defaultPrevented)
            return;
        // Space and Enter on a button press the button.
        if (event.key === ' ' && tag !== 'BUTTON') {
            event.preventDefault();
            player.setPlaying(!player.state.playing);
        } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
            event.preventDefault();
            player.jumpToCut(event.key === 'ArrowRight');
        }
    });
    window.addEventListener('hashchange', () => {
        if (player.addressMoved() && player.openFragment())
            player.show();
    });
    window.addEventListener('resize', () => { sizeCanvases(); player.show(); });
}

buildPage();
sizeCanvases();
listen();
player.openFragment();
player.show();

export { views };

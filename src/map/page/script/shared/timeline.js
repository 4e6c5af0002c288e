// The timeline: a time scale over the shots as bands in their camera's colour, a mark at
// every cut where they are far enough apart to tell, and one at the time shown. The wheel
// or + and - zoom it around a time, the view follows the time shown, dragging seeks, and
// the pointer at rest is told the time, the shot and the cut under it.
import { data } from './page_data.js';
import { element } from './dom.js';
import { pixelSize } from './plan_view.js';
import { lastAtOrBefore, shotAt, timeText } from './film.js';
import { cameraColour } from './names.js';

const canvas = element('canvas', {
    id: 'timeline', tabindex: '0', role: 'slider', 'aria-label': 'Time: arrows move, + and - zoom',
});
const Margin = 8;
const ScaleHeight = 16;
const Steps = [0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200];
// The smallest span the zoom shows, in seconds.
const SmallestSpan = 1;
// The span shown, from and to; null until the first drawing, which shows the whole film.
const state = { from: null, to: null, time: 0 };
// The scale, the bands and the cut marks, drawn again when the span or the size changes.
let layer = null;

// For new shots: the whole film is shown again.
function refresh() {
    state.from = null;
    layer = null;
}

function showWhole() {
    state.from = data.start;
    state.to = Math.max(data.end, data.start + 1e-9);
    canvas.setAttribute('aria-valuemin', String(data.start));
    canvas.setAttribute('aria-valuemax', String(data.end));
    layer = null;
}

function xOf(t) {
    return Margin + ((t - state.from) / (state.to - state.from)) * (canvas.width - 2 * Margin);
}

function timeOf(x) {
    const share = (x - Margin) / Math.max(canvas.width - 2 * Margin, 1);
    return state.from + share * (state.to - state.from);
}

function clamp(t) {
    return Math.min(data.end, Math.max(data.start, t));
}

function resize() {
    const [w, h] = pixelSize(canvas);
    if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
        layer = null;
    }
}

// The span shown becomes span seconds long, with time t where it was on the canvas.
function zoom(t, span) {
    const whole = Math.max(data.end - data.start, 1e-9);
    span = Math.min(whole, Math.max(Math.min(SmallestSpan, whole), span));
    const share = (t - state.from) / (state.to - state.from);
    let from = t - share * span;
    from = Math.min(Math.max(from, data.start), data.end - span);
    state.from = Math.max(from, data.start);
    state.to = state.from + span;
    layer = null;
}

// "1:02:03", "2:03" or "3.5 s" at a tick.
function scaleText(t, step) {
    if (step < 60 && Math.abs(t) < 60)
        return String(Math.round(t * 100) / 100) + ' s';
    const whole = Math.round(t);
    const [h, m, s] = [Math.floor(whole / 3600), Math.floor((whole % 3600) / 60), whole % 60];
    const two = (v) => String(v).padStart(2, '0');
    return h ? h + ':' + two(m) + ':' + two(s) : m + ':' + two(s);
}

// The shots from the one in force at the span's start to the last one starting in it.
function shotsInSpan() {
    const shots = data.shots;
    const first = shotAt(shots, state.from);
    const last = Math.max(first, lastAtOrBefore(shots.length, (i) => shots[i].start, state.to));
    return [first, last];
}

function drawLayer() {
    layer = document.createElement('canvas');
    layer.width = canvas.width;
    layer.height = canvas.height;
    const context = layer.getContext('2d');
    const [w, h] = [layer.width, layer.height];
    context.fillStyle = '#f4f4f4';
    context.fillRect(0, 0, w, h);
    const step = Steps.find((s) => (s / (state.to - state.from)) * (w - 2 * Margin) >= 80) || Steps[Steps.length - 1];
    context.fillStyle = '#595959';
    context.font = '11px sans-serif';
    for (let t = Math.ceil(state.from / step) * step; t <= state.to; t += step) {
        const x = Math.round(xOf(t));
        context.fillRect(x, 0, 1, 5);
        const text = scaleText(t, step);
        if (x + 3 + context.measureText(text).width <= w)
            context.fillText(text, x + 3, 12);
    }
    const shots = data.shots;
    const [first, last] = shotsInSpan();
    const bandTop = ScaleHeight + 4;
    const bandHeight = Math.max(h - bandTop - 6, 4);
    // Marks closer than three pixels on average would run together into a bar.
    const marks = (last - first) * 3 <= w;
    for (let i = first; i <= last; ++i) {
        const end = i + 1 < shots.length ? shots[i + 1].start : data.end;
        const x1 = xOf(Math.max(shots[i].start, state.from));
        const x2 = xOf(Math.min(end, state.to));
        context.fillStyle = cameraColour(shots[i].camera);
        context.globalAlpha = 0.4;
        context.fillRect(x1, bandTop + 4, Math.max(x2 - x1, 0.5), bandHeight - 8);
        context.globalAlpha = 1;
        if (marks && i > 0 && shots[i].start >= state.from)
            context.fillRect(Math.round(x1) - 1, bandTop, 2, bandHeight);
    }
}

function draw(t) {
    state.time = t;
    if (state.from === null)
        showWhole();
    // The span follows the time shown: it turns a page when the time leaves it.
    if (t < state.from || t > state.to) {
        const span = state.to - state.from;
        state.from = Math.max(data.start, Math.min(t - span * 0.1, data.end - span));
        state.to = state.from + span;
        layer = null;
    }
    if (!layer)
        drawLayer();
    const context = canvas.getContext('2d');
    context.drawImage(layer, 0, 0);
    const x = xOf(t);
    context.fillStyle = '#000000';
    context.fillRect(Math.round(x) - 1, ScaleHeight, 3, canvas.height - ScaleHeight);
    canvas.setAttribute('aria-valuenow', String(t));
    canvas.setAttribute('aria-valuetext', timeText(t) + ' s, shot ' + (shotAt(data.shots, t) + 1));
}

// The time, the shot and the cut under the pointer at x.
function hoverText(x) {
    const shots = data.shots;
    const t = clamp(timeOf(x));
    const shot = shotAt(shots, t);
    let text = timeText(t) + ' s, shot ' + (shot + 1);
    const [first, last] = shotsInSpan();
    if ((last - first) * 3 <= canvas.width) {
        for (const i of [shot, shot + 1]) {
            if (i > 0 && i < shots.length && Math.abs(xOf(shots[i].start) - x) <= 3)
                return 'Cut at ' + shots[i].time + ' s (shot ' + (i + 1) + ')';
        }
    }
    return text;
}

// seek(t) for every place the pointer presses or drags to and for the keys.
function listen(seek) {
    let scrubbing = false;
    const ratio = () => canvas.width / Math.max(canvas.clientWidth, 1);
    const scrub = (event) => seek(clamp(timeOf(event.offsetX * ratio())));
    canvas.addEventListener('pointerdown', (event) => {
        scrubbing = true;
        canvas.setPointerCapture(event.pointerId);
        scrub(event);
    });
    canvas.addEventListener('pointermove', (event) => {
        if (scrubbing)
            scrub(event);
        else
            canvas.title = hoverText(event.offsetX * ratio());
    });
    canvas.addEventListener('pointerup', () => { scrubbing = false; });
    canvas.addEventListener('wheel', (event) => {
        event.preventDefault();
        zoom(timeOf(event.offsetX * ratio()), (state.to - state.from) * Math.exp(event.deltaY * 0.002));
        draw(state.time);
    }, { passive: false });
    canvas.addEventListener('keydown', (event) => {
        if (event.altKey || event.ctrlKey || event.metaKey)
            return;
        const span = state.to - state.from;
        const step = event.shiftKey ? span / 10 : span / 100;
        if (event.key === 'ArrowRight' || event.key === 'ArrowLeft')
            seek(clamp(state.time + (event.key === 'ArrowRight' ? step : -step)));
        else if (event.key === 'Home' || event.key === 'End')
            seek(event.key === 'Home' ? data.start : data.end);
        else if (event.key === '+' || event.key === '=' || event.key === '-')
            zoomAtTime(event.key === '-' ? 2 : 0.5);
        else
            return;
        event.preventDefault();
        event.stopPropagation();
    });
}

// Zooms by factor around the time shown: below 1 in, above 1 out.
function zoomAtTime(factor) {
    zoom(state.time, (state.to - state.from) * factor);
    draw(state.time);
}

export { canvas, refresh, resize, draw, listen, zoomAtTime, hoverText };

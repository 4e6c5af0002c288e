// The film's clock: the time shown, playing and pausing at a speed, seeking, the cuts before
// and after, and the address fragment that follows the time. Whatever shows the moment
// listens with onMoment; the play button with onPlaying.
import { data } from './page_data.js';
import { nextCut, previousCut } from './film.js';
import { readFragment, fragmentFor } from './address.js';

const state = {
    time: data.start,
    playing: false,
    speed: 1,
    lastFrame: null,
    chain: 0,
    lastFragment: 0,
};
const momentListeners = [];
const playingListeners = [];

function onMoment(listener) { momentListeners.push(listener); }
function onPlaying(listener) { playingListeners.push(listener); }

function show() {
    for (const listener of momentListeners)
        listener(state.time);
}

function clampTime(t) {
    return Math.min(data.end, Math.max(data.start, t));
}

function followInAddress(force) {
    const stamp = performance.now();
    if (!force && stamp - state.lastFragment < 400)
        return;
    state.lastFragment = stamp;
    const fragment = fragmentFor(state.time);
    if (location.hash !== fragment)
        history.replaceState(null, '', fragment);
}

// The time shown moved to t, and the address with it.
function seek(t) {
    state.time = clampTime(t);
    show();
    followInAddress(true);
}

function setPlaying(playing) {
    state.playing = playing;
    state.lastFrame = null;
    for (const listener of playingListeners)
        listener(playing);
    // Each start of playing has its own chain of frames; an older chain stops.
    state.chain += 1;
    if (playing) {
        if (state.time >= data.end)
            state.time = data.start;
        const chain = state.chain;
        requestAnimationFrame((stamp) => frame(stamp, chain));
    } else {
        followInAddress(true);
    }
}

function frame(stamp, chain) {
    if (!state.playing || chain !== state.chain)
        return;
    if (state.lastFrame !== null)
        state.time += ((stamp - state.lastFrame) / 1000) * state.speed;
    state.lastFrame = stamp;
    if (state.time >= data.end) {
        state.time = data.end;
        show();
        setPlaying(false);
        return;
    }
    show();
    followInAddress(false);
    requestAnimationFrame((next) => frame(next, chain));
}

function setSpeed(speed) {
    state.speed = speed;
}

function jumpToCut(next) {
    const t = next ? nextCut(data.shots, state.time) : previousCut(data.shots, state.time);
    if (t !== null)
        seek(t);
}

// The time the address fragment asks for, if it asks for one; true when it did.
function openFragment() {
    const wanted = readFragment(location.hash);
    if (!wanted)
        return false;
    if (wanted.time !== undefined)
        state.time = clampTime(wanted.time);
    else if (wanted.shot >= 1 && wanted.shot <= data.shots.length)
        state.time = clampTime(data.shots[wanted.shot - 1].start);
    return true;
}

// Whether the address was changed by hand, away from the time shown.
function addressMoved() {
    return fragmentFor(state.time) !== location.hash;
}

export { state, onMoment, onPlaying, show, clampTime, seek, setPlaying, setSpeed, jumpToCut, openFragment, addressMoved };

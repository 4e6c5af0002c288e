// The address fragment: "#t=12.5" or "#shot=4" read, and the fragment for a time.
import { timeText } from './film.js';

// "#t=12.5" gives a time, "#shot=4" a shot number (from 1); anything else nothing.
function readFragment(hash) {
    const text = decodeURIComponent(String(hash).replace(/^#/, ''));
    let match = /^t=(-?[0-9]+(?:\.[0-9]*)?|-?\.[0-9]+)$/.exec(text);
    if (match)
        return { time: Number(match[1]) };
    match = /^shot=([0-9]+)$/.exec(text);
    if (match)
        return { shot: Number(match[1]) };
    return null;
}

// The fragment for a time, short enough to share: trailing zeros dropped.
function fragmentFor(t) {
    return '#t=' + timeText(t).replace(/\.?0+$/, '');
}

export { readFragment, fragmentFor };

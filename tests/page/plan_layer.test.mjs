// A view's layer drawn onto a canvas that records what it is told: an area too small on
// screen for its outline is still there, as a dot of its colour at its place; an area large
// enough keeps its number, and no two labels cover each other; a camera whose areas are all
// dots is a dot, one whose areas show keeps its mark and name.
import test from 'node:test';
import assert from 'node:assert/strict';
import { recordingCanvas, pixelColour, laidImages } from './recording_canvas.mjs';

const calls = [];

const { replaceData } = await import('../../src/map/page/script/shared/page_data.js');
const { drawLayer } = await import('../../src/map/page/script/shared/plan_drawing.js');

const Shown = '#1f77b4';
const Small = '#ff7f0e';
const box = (a, b, camera, line) => ({ kind: 'box', a, b, camera, line });

// Units to pixels: a quarter, on a canvas of 400 by 300 centred on (500, 500).
const view = { canvas: { width: 400, height: 300 }, axes: [0, 1], scale: 0.25, centre: [500, 500], layer: recordingCanvas(calls), dirty: true, stale: () => {} };
const toPixel = ([u, v]) => [Math.floor(200 + (u - 500) * 0.25), Math.floor(150 - (v - 500) * 0.25)];

// Five wide rooms in a row, ten stacked on one another, two hundred of two units each.
const rooms = [0, 1, 2, 3, 4].map((k) => box([k * 240 - 100, 0, 0], [k * 240 + 100, 200, 100], 0, 1 + k));
const stacked = Array.from({ length: 10 }, (_, k) => box([k * 4, 600, 0], [k * 4 + 300, 800, 100], 0, 10 + k));
const tiny = Array.from({ length: 200 }, (_, k) => {
    const at = [40 + (k % 20) * 46, 300 + Math.floor(k / 20) * 21, 0];
    return box(at, [at[0] + 2, at[1] + 2, 2], 1, 100 + k);
});
replaceData({
    areas: [...rooms, ...stacked, ...tiny],
    cameras: [
        { stay: [500, 100, 50], views: [[600, 100, 0]], colour: Shown, label: 'S1', lines: [1, 2, 3, 4, 5] },
        { stay: [700, 400, 50], views: [[720, 420, 0]], colour: Small, label: 'S2', lines: tiny.map((area) => area.line) },
    ],
});
drawLayer(view);

const texts = calls.filter((call) => call.name === 'fillText');

test('an area too small on screen for its outline is a dot of its colour where it lies', () => {
    const images = laidImages(calls);
    assert.ok(images.length > 0, 'no dots were laid on the layer');
    const colourAt = ([x, y]) => images.map((image) => pixelColour(image, x, y));
    for (const area of tiny) {
        const centre = toPixel([(area.a[0] + area.b[0]) / 2, (area.a[1] + area.b[1]) / 2]);
        assert.ok(colourAt(centre).includes(Small), 'area line ' + area.line + ' left no dot at ' + centre);
    }
    // A room the size of its outline is no dot.
    assert.ok(!colourAt(toPixel([500, 100])).includes(Shown));
});

test('a large area keeps its number, a dot has none, and no label covers another', () => {
    const placed = texts.filter((call) => call.font === '11px sans-serif');
    for (const room of rooms)
        assert.ok(placed.some((call) => call.args[0] === String(room.line) + ' S1'), 'room line ' + room.line + ' lost its number');
    assert.ok(placed.some((call) => call.args[0] === '10 S1'), 'the first of the stacked rooms lost its number');
    assert.ok(!placed.some((call) => /^1\d\d\b/.test(call.args[0])), 'a dot got a number');
    const boxes = texts.map((call) => [call.args[1] - 1, call.args[2] - 11, call.args[1] + 6 * call.args[0].length + 1, call.args[2] + 3]);
    boxes.forEach((one, i) => boxes.forEach((other, j) => {
        if (i < j)
            assert.ok(!(one[0] < other[2] && other[0] < one[2] && one[1] < other[3] && other[1] < one[3]),
                texts[i].args[0] + ' covers ' + texts[j].args[0]);
    }));
    assert.ok(placed.length < rooms.length + stacked.length, 'every stacked room kept its number over the others');
});

test('a camera whose areas are all dots is a dot; one whose areas show keeps its mark and name', () => {
    const names = texts.filter((call) => call.font === 'bold 11px sans-serif').map((call) => call.args[0]);
    assert.deepEqual(names, ['S1']);
    const arcs = calls.filter((call) => call.name === 'arc');
    assert.deepEqual(arcs.map((call) => [call.args[0], call.args[1], call.args[2]]), [[200, 250, 5]]);
});

// The page's pure functions under node's test runner: time to shot, interpolation, the
// address fragment and the camera's-eye projection.
import test from 'node:test';
import assert from 'node:assert/strict';
import * as film from '../../src/map/page/script/shared/film.js';
import * as address from '../../src/map/page/script/shared/address.js';
import * as eyeGeometry from '../../src/map/page/script/shared/eye_geometry.js';

const L = { ...film, ...address, ...eyeGeometry };

function assertNear(actual, expected) {
    assert.equal(actual.length, expected.length);
    actual.forEach((v, i) => assert.ok(Math.abs(v - expected[i]) < 1e-9, actual + ' against ' + expected));
}

const shots = [
    { start: 0, time: '0' },
    { start: 0, time: '0.00000000' },
    { start: 3, time: '3.00000000' },
    { start: 3, time: '3.00000000' },
    { start: 4.5, time: '4.50000000' },
];

test('the shot in force is the last one started, the header shot before any', () => {
    const cases = [
        [-1, 0], [0, 1], [2.99999999, 1], [3, 3], [4.49999999, 3], [4.5, 4], [100, 4],
    ];
    for (const [t, shot] of cases)
        assert.equal(L.shotAt(shots, t), shot, 'at ' + t);
});

test('cuts before and after a time skip the time itself', () => {
    assert.equal(L.nextCut(shots, 0), 3);
    assert.equal(L.nextCut(shots, 3), 4.5);
    assert.equal(L.nextCut(shots, 4.5), null);
    assert.equal(L.previousCut(shots, 4.5), 3);
    assert.equal(L.previousCut(shots, 3), 0);
    assert.equal(L.previousCut(shots, 0), null);
});

test('positions are interpolated between blocks and held at the ends', () => {
    const track = { t: [1, 2, 2, 4], x: [0, 10, 20, 40], y: [0, 0, 0, 20], z: [5, 5, 5, 9] };
    assert.deepEqual(L.positionAt(track, 0), [0, 0, 5]);
    assert.deepEqual(L.positionAt(track, 1.5), [5, 0, 5]);
    // Two blocks at one time: the later one is where the entity is from then on.
    assert.deepEqual(L.positionAt(track, 2), [20, 0, 5]);
    assert.deepEqual(L.positionAt(track, 3), [30, 10, 7]);
    assert.deepEqual(L.positionAt(track, 9), [40, 20, 9]);
    assert.equal(L.positionAt({ t: [], x: [], y: [], z: [] }, 1), null);
});

test('a tracked projectile is shown from its first block until the block that dropped it', () => {
    const flights = [{ entity: 42, t: [7, 7.5], points: [[0, 0, 0], [10, 0, 0]], end: 8 }];
    assert.equal(L.flightAt(flights, 6.9), null);
    assert.deepEqual(L.flightAt(flights, 7.25), { index: 0, entity: 42, point: [5, 0, 0] });
    assert.deepEqual(L.flightAt(flights, 7.9).point, [10, 0, 0]);
    assert.equal(L.flightAt(flights, 8), null);
});

test('the time reads as the CAM file writes it', () => {
    for (const [t, text] of [[0, '0.00000000'], [12.5, '12.50000000'], [65.25, '65.25000000'],
        [-0, '0.00000000'], [3.123456789, '3.12345679'], [Number('1234.56789012'), '1234.56789012']])
        assert.equal(L.timeText(t), text);
});

test('the fragment opens a time or a shot and follows the time', () => {
    assert.deepEqual(L.readFragment('#t=12.5'), { time: 12.5 });
    assert.deepEqual(L.readFragment('#t=3'), { time: 3 });
    assert.deepEqual(L.readFragment('#t=-.5'), { time: -0.5 });
    assert.deepEqual(L.readFragment('#shot=4'), { shot: 4 });
    for (const bad of ['', '#', '#t=', '#t=1e3', '#t=abc', '#shot=-1', '#shot=2.5', '#x=1'])
        assert.equal(L.readFragment(bad), null, bad);
    assert.equal(L.fragmentFor(12.5), '#t=12.5');
    assert.equal(L.fragmentFor(3), '#t=3');
    assert.equal(L.fragmentFor(0.00000001), '#t=0.00000001');
    assert.deepEqual(L.readFragment(L.fragmentFor(7.125)), { time: 7.125 });
});

test('the camera looks along its sight line with z up', () => {
    const basis = L.eyeBasis([0, 0, 0], [100, 0, 0]);
    assertNear(basis.forward, [1, 0, 0]);
    assertNear(basis.up, [0, 0, 1]);
    // The target is at the centre of the picture; a point to the camera's left and above
    // lands left of and above the centre.
    const centre = L.projectEye(L.toEye(basis, [100, 0, 0]), 320, 200, 90);
    assertNear(centre, [160, 100]);
    const [x, y] = L.projectEye(L.toEye(basis, [100, 50, 20]), 320, 200, 90);
    assert.ok(x < 160 && y < 100, x + ', ' + y);
    // At 90 degrees, a point 45 degrees off the axis is at the picture's edge.
    const [edge] = L.projectEye(L.toEye(basis, [100, -100, 0]), 320, 200, 90);
    assert.ok(Math.abs(edge - 320) < 1e-9);
    assert.equal(L.eyeBasis([1, 2, 3], [1, 2, 3]), null);
    // Straight down: still a basis, with y as the picture's up.
    const down = L.eyeBasis([0, 0, 100], [0, 0, 0]);
    assertNear(down.forward, [0, 0, -1]);
    assertNear(down.up, [0, 1, 0]);
});

test('segments behind the lens are cut at the near plane', () => {
    assert.equal(L.clipSegment([0, 0, -5], [1, 1, 0]), null);
    assert.deepEqual(L.clipSegment([0, 0, 2], [4, 0, 10]), [[0, 0, 2], [4, 0, 10]]);
    const [a, b] = L.clipSegment([0, 0, -9], [10, 0, 11]);
    assert.deepEqual(a, [5, 0, 1]);
    assert.deepEqual(b, [10, 0, 11]);
});

test('segments are cut to the sides of the picture, a little beyond them', () => {
    const [spreadX, spreadY] = L.eyeSpread(320, 200, 90);
    assert.ok(Math.abs(spreadX - 1) < 1e-12);
    assert.ok(Math.abs(spreadY - 0.625) < 1e-12);
    // Across the whole picture and far out on both sides: cut where x = 1.05 z.
    const [a, b] = L.clipSegment([-1000, 0, 10], [1000, 0, 10], spreadX, spreadY);
    assertNear(a, [-10.5, 0, 10]);
    assertNear(b, [10.5, 0, 10]);
    // Wholly outside one side.
    assert.equal(L.clipSegment([20, 0, 10], [30, 5, 10], spreadX, spreadY), null);
    assert.equal(L.clipSegment([0, 20, 10], [5, 30, 10], spreadX, spreadY), null);
    // Wholly inside: unchanged.
    assert.deepEqual(L.clipSegment([1, 1, 10], [-2, 2, 20], spreadX, spreadY), [[1, 1, 10], [-2, 2, 20]]);
    // Outside two sides at once, crossing neither corner's inside.
    assert.equal(L.clipSegment([30, 0, 10], [0, 30, 10], spreadX, spreadY), null);
});

test('wireframes: a box has twelve edges, a sphere three rings, the player its size', () => {
    const edges = L.boxEdges([0, 0, 0], [1, 2, 3]);
    assert.equal(edges.length, 12);
    for (const [a, b] of edges)
        assert.equal(a.filter((v, i) => v !== b[i]).length, 1);
    const rings = L.sphereEdges([0, 0, 0], 10, 8);
    assert.equal(rings.length, 24);
    for (const [a] of rings)
        assert.ok(Math.abs(Math.hypot(...a) - 10) < 1e-9);
    assert.deepEqual(L.playerBox([0, 0, 0]), [[-16, -16, -24], [16, 16, 32]]);
});

test('a shot looks at its view point, the focus entity or the tracked projectile', () => {
    const data = {
        focus: '1',
        path: { t: [0, 10], x: [0, 100], y: [0, 0], z: [0, 0] },
        flights: [{ entity: 42, t: [5], points: [[7, 7, 7]], end: 6 }],
    };
    assert.deepEqual(L.targetAt(data, { lookPoint: [1, 2, 3] }, 5), { kind: 'point', point: [1, 2, 3] });
    assert.deepEqual(L.targetAt(data, { lookPoint: null, lookEntity: 1 }, 5), { kind: 'entity', point: [50, 0, 0] });
    assert.deepEqual(L.targetAt(data, { lookPoint: null, lookEntity: 42 }, 5.5), { kind: 'projectile', point: [7, 7, 7] });
    assert.equal(L.targetAt(data, { lookPoint: null, lookEntity: 42 }, 6), null);
});

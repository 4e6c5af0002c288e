// The page's shape table: the spheres of tests/map/sphere_cases.txt, which lensmith's area
// lookup and the SVG are tested on too, hold the same points here; an empty sphere is drawn
// as its centre; and an area of a kind the table lacks is an error, not a box or a sphere.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { shapeOf } from '../../src/map/page/script/shared/shapes.js';
import * as edit from '../../src/map/page/script/studio/studio_edit.js';

const Here = path.dirname(fileURLToPath(import.meta.url));

const cases = fs.readFileSync(path.join(Here, '..', 'map', 'sphere_cases.txt'), 'utf8')
    .split('\n').filter((line) => line && !line.startsWith('#'))
    .map((line) => {
        const [radius, x, y, inside] = line.trim().split(/\s+/);
        return { radius: Number(radius), x: Number(x), y: Number(y), inside: inside === 'in' };
    });

function sphere(radius) {
    return { kind: 'sphere', a: [0, 0, 0], b: [radius, 0, 0] };
}

test('the page holds each point of a sphere as lensmith and the SVG do', () => {
    assert.ok(cases.length > 0);
    for (const c of cases) {
        const area = sphere(c.radius);
        assert.equal(shapeOf(area).insideInPlane(area, [0, 1], c.x, c.y), c.inside, JSON.stringify(c));
    }
});

test('a sphere is drawn with the radius the SVG gives it, an empty one as its centre', () => {
    for (const radius of new Set(cases.map((c) => c.radius))) {
        const area = sphere(radius);
        const drawn = Math.max(radius, 0);
        const arcs = [];
        const moves = [];
        const context = { moveTo: (x, y) => moves.push([x, y]), arc: (x, y, r) => arcs.push(r) };
        shapeOf(area).trace(area, context, (point) => [point[0], point[1]], 2);
        assert.deepEqual(arcs, [drawn * 2], 'radius ' + radius);
        // The circle starts on its rim, so that in a path of many areas it joins no other.
        assert.deepEqual(moves, [[drawn * 2, 0]], 'radius ' + radius);
        assert.deepEqual(shapeOf(area).extent(area), { low: [0, 0, 0].map((v) => v - drawn), high: [0, 0, 0].map((v) => v + drawn) });
        for (const [from, to] of shapeOf(area).edges(area))
            for (const point of [from, to])
                assert.ok(Math.abs(Math.hypot(...point) - drawn) < 1e-9, 'radius ' + radius);
    }
});

test('a box holds its faces', () => {
    const box = { kind: 'box', a: [0, 0, 0], b: [10, 20, 30] };
    const inside = (u, v) => shapeOf(box).insideInPlane(box, [0, 1], u, v);
    assert.equal(inside(0, 0), true);
    assert.equal(inside(10, 20), true);
    assert.equal(inside(10.01, 20), false);
    assert.equal(inside(5, -0.01), false);
});

test('an area of a kind the table lacks is an error', () => {
    assert.throws(() => shapeOf({ kind: 'cylinder', a: [0, 0, 0], b: [1, 1, 1] }), /cylinder/);
});

test('the studio picks and outlines a sphere by the same table: an empty one is its centre', () => {
    const view = { canvas: { width: 200, height: 200 }, axes: [0, 1], scale: 1, centre: [0, 0] };
    for (const radius of ['10', '-10']) {
        // The sphere as the run record gives it (studio_areas.js).
        const r = Number(radius);
        const areas = [{ index: 1, number: 2, kind: 'sphere', centre: [0, 0, 0], radius: r, a: [0, 0, 0], b: [r, 0, 0], stayIndex: -1 }];
        const inside = radius === '10';
        // (103, 100) on the screen is the level's (3, 0): inside the sphere of radius 10 only.
        assert.equal(edit.areaAt(view, areas, 103, 100) !== null, inside, 'radius ' + radius);
        const rim = edit.handlesOf(view, areas[0]).find((handle) => handle.kind === 'radius');
        assert.deepEqual(rim.place, inside ? [110, 100] : [100, 100], 'radius ' + radius);
    }
});

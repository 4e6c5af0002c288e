// The camera's eye on a level of many small areas: every area well inside what the camera
// sees is drawn, as its wireframe near by or as a dot far off, whichever part of the level it
// lies in; none behind the camera is.
import test from 'node:test';
import assert from 'node:assert/strict';
import { pixelColour, laidImages } from './recording_canvas.mjs';
import * as geometry from '../../src/map/page/script/shared/eye_geometry.js';

const { replaceData } = await import('../../src/map/page/script/shared/page_data.js');
const eye = await import('../../src/map/page/script/shared/eye_view.js');

// Boxes of 8 units on a grid 4000 units wide around the camera, each with a colour of its own.
const Side = 40;
const areas = [];
for (let i = 0; i < Side; ++i)
    for (let j = 0; j < Side; ++j) {
        const [x, y] = [-2000 + (i + 0.5) * (4000 / Side), -2000 + (j + 0.5) * (4000 / Side)];
        areas.push({ kind: 'box', a: [x - 4, y - 4, -4], b: [x + 4, y + 4, 4], camera: areas.length + 1, line: areas.length + 1 });
    }
const colourOf = (k) => '#' + (0x100000 + 37 * k).toString(16);
const cameras = areas.map((area, k) => ({ stay: [0, 0, 0], views: [], colour: colourOf(k), label: '', lines: [area.line] }));

test('the eye draws every area in sight, near or far, and none behind it', () => {
    eye.refresh();
    // The camera high over the middle looks down along x; its picture is 90 degrees wide.
    const [stay, target] = [[0, 0, 600], [600, 0, 0]];
    replaceData({ areas, cameras: [{ stay, views: [], colour: '#ffffff', label: '', lines: [] }, ...cameras] });
    eye.draw({ camera: 0 }, [50, 0, 0], null, { point: target });
    const calls = eye.canvas.calls;
    const images = laidImages(calls);
    const drawn = new Set(calls.filter((call) => call.name === 'stroke').map((call) => call.strokeStyle));
    for (const image of images)
        for (let y = 0; y < image.height; ++y)
            for (let x = 0; x < image.width; ++x)
                drawn.add(pixelColour(image, x, y));
    const basis = geometry.eyeBasis(stay, target);
    let [near, far] = [0, 0];
    areas.forEach((area, k) => {
        const centre = geometry.toEye(basis, [area.a[0] + 4, area.a[1] + 4, 0]);
        if (centre[2] < -20) {
            assert.ok(!drawn.has(colourOf(k)), 'area line ' + area.line + ' is behind the camera but drawn');
            return;
        }
        const [x, y] = geometry.projectEye(centre, 320, 200, 90);
        if (centre[2] < 20 || x < 10 || x > 310 || y < 10 || y > 190)
            return;
        // A dot far off may lie on the pixel of another.
        const covered = images.some((image) => pixelColour(image, Math.floor(x), Math.floor(y)) !== '');
        assert.ok(drawn.has(colourOf(k)) || covered, 'area line ' + area.line + ' is in sight at (' + x + ', ' + y + ') but not drawn');
        drawn.has(colourOf(k)) && calls.some((call) => call.name === 'stroke' && call.strokeStyle === colourOf(k)) ? ++near : ++far;
    });
    assert.ok(near > 0 && far > 0, near + ' wireframes and ' + far + ' dots');
});

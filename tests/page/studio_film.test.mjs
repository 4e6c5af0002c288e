// The studio's film under node's test runner: the LS file read slice by slice gives the same
// path whatever the slices, the path keeps every turn, and the shots read back from a CAM
// text are those lensmap's page shows for the same run.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as D from '../../src/map/page/script/studio/studio_demo.js';
import * as T from '../../src/map/page/script/studio/studio_text.js';
import * as S from '../../src/map/page/script/studio/studio_plan.js';

const Here = path.dirname(fileURLToPath(import.meta.url));

const examples = path.join(Here, '..', '..', 'examples');
const demoBytes = new Uint8Array(fs.readFileSync(path.join(examples, 'demo.ls')));
const areaText = T.bytesToText(fs.readFileSync(path.join(examples, 'level.zdf')));

function readInSlices(bytes, size, focus = '1') {
    const reader = D.newDemoReader(focus);
    for (let at = 0; at < bytes.length; at += size)
        D.readSlice(reader, bytes.subarray(at, at + size));
    return D.finish(reader);
}

test('the LS file gives the same path however it is sliced', () => {
    const whole = readInSlices(demoBytes, demoBytes.length);
    assert.equal(whole.blocks, 18);
    for (const size of [1, 2, 7, 4096])
        assert.deepEqual(readInSlices(demoBytes, size), whole, 'slices of ' + size);
    assert.deepEqual([whole.path.t[0], whole.path.x[0], whole.path.y[0]], [0, 40, 60]);
    assert.equal(whole.path.t[whole.path.t.length - 1], 8.5);
    assert.deepEqual(whole.projectiles.map((p) => p.entity), [42, 42]);
});

test('the path keeps the turns and drops the blocks on a straight run; lines end only at CR', () => {
    const block = (t, x, y) => ' time ' + t + '.0;\r\n updateentity {\r\n  entity 1;\r\n  origin_x ' + x + ';\r\n  origin_y ' + y + ';\r\n }\r\n}\r\nblock {\r\n';
    const text = 'block {\r\n' + block(0, 0, 0) + block(1, 10, 0) + block(2, 20, 0) + block(3, 30, 0) + block(4, 30, 10) + block(5, 30, 20);
    const demo = readInSlices(new TextEncoder().encode(text.slice(0, -'block {\r\n'.length)), 5);
    assert.deepEqual(demo.path.t, [0, 3, 5]);
    assert.deepEqual(demo.path.x, [0, 30, 30]);
    // A lone line feed is no line end: the block's lines run into one and are passed over.
    const joined = readInSlices(new TextEncoder().encode('block {\n time 1;\r\n}\r\n'), 3);
    assert.equal(joined.blocks, 0);
});

// lensmith's CAM file for the example with /T.
const exampleCam = [
    '# created by Lensmith - https://lensmith.org/', '0 view e1', '0 eyes',
    '0.00000000 stay 8.00000 504.00000 120.00000', '0.00000000 view 200.00000 200.00000 24.00000',
    '3.00000000 stay 1020.00000 200.00000 90.00000', '3.00000000 view 900.00000 260.00000 40.00000',
    '4.50000000 eyes', '5.00000000 stay 8.00000 504.00000 120.00000', '5.00000000 view 200.00000 200.00000 24.00000',
    '6.00000000 eyes', '6.50000000 stay -480.00000 240.00000 -8.00000', '6.50000000 view e1', '7.00000000 view e42',
    '8.00000000 view e1', '8.00000000 eyes', '8.50000000 stay 8.00000 504.00000 120.00000',
    '8.50000000 view 200.00000 200.00000 24.00000', '',
].join('\r\n');

test('the shots read back from the CAM text are the shots of lensmap\'s page', () => {
    const demo = readInSlices(demoBytes, demoBytes.length);
    const { areas } = T.readAreas(T.splitLines(areaText));
    const setting = { lsName: 'demo.ls', areaName: 'level.zdf', switches: '/T', focus: '1', defaultView: 'eyes' };
    const data = S.plan(setting, areas, demo, exampleCam);
    // As lensmap's page data for the same run gives them.
    assert.deepEqual(data.shots.map((s) => [s.time, s.camera, s.look]), [
        ['0.00000000', 0, '200.00000 200.00000 24.00000'], ['3.00000000', 1, '900.00000 260.00000 40.00000'],
        ['4.50000000', -1, '900.00000 260.00000 40.00000'], ['5.00000000', 0, '200.00000 200.00000 24.00000'],
        ['6.00000000', -1, '200.00000 200.00000 24.00000'], ['6.50000000', 2, 'e1'], ['7.00000000', 2, 'e42'],
        ['8.00000000', -1, 'e1'], ['8.50000000', 0, '200.00000 200.00000 24.00000'],
    ]);
    assert.deepEqual(data.shots.map((s) => s.length), [3, 1.5, 0.5, 1, 0.5, 0.5, 1, 0.5, 0]);
    assert.deepEqual(data.cameras.map((c) => c.lines), [[5, 6], [10], [14]]);
    assert.deepEqual(data.flights.map((f) => [f.entity, f.t.length, f.end]), [[42, 2, 8]]);
    assert.ok(data.shotChecks.some((c) => c.text === 'the default view (eyes) comes back at 6.00000000 after one shot of 1 s'));
    // The example's cameras keep the player in frame, the rocket's shot included.
    assert.deepEqual(data.shotChecks.filter((c) => c.frame), []);
    assert.deepEqual(data.areaChecks, []);
    assert.deepEqual(data.confirmations, ['The player stays in frame of the camera at (8, 504, 120) (area line 5, 6).',
        'The player stays in frame of the camera at (1020, 200, 90) (area line 10).',
        'The player stays in frame of the camera at (-480, 240, -8) (area line 14).']);
});

test('a camera that sees the player throughout passes the frame check; the changed shots are marked', () => {
    const path = { t: [0, 10], x: [0, 100], y: [0, 0], z: [0, 0] };
    const demo = { path, blockEnds: { ...path, time: path.t }, projectiles: [], blocks: 2, focusSeen: true };
    const { areas } = T.readAreas(T.splitLines('P (50,-400,0) V (50,0,0)\r\nC (-10,-10,-10) (110,10,10)\r\n'));
    const setting = { focus: '1', defaultView: 'eyes' };
    const cam = '# c\r\n0 view e1\r\n0 eyes\r\n0.00000000 stay 50.00000 -400.00000 0.00000\r\n0.00000000 view 50.00000 0.00000 0.00000\r\n';
    const data = S.plan(setting, areas, demo, cam, [1]);
    const outside = 'stay point (50, -400, 0) of P line 1 lies inside none of its areas (line 2)';
    assert.deepEqual(data.shotChecks, []);
    assert.deepEqual(data.areaChecks, [outside]);
    assert.deepEqual(data.confirmations, ['The player stays in frame of the camera at (50, -400, 0) (area line 2).']);
    const turned = S.plan(setting, areas, demo, cam.replace('view 50.00000 0.00000', 'view 50.00000 -800.00000'), [1]);
    assert.equal(turned.shotChecks[0].text, 'shot 1 at 0.00000000 has the focus entity out of frame 100% of its 10 s: the camera at (50, -400, 0) (area line 2)');
    assert.deepEqual(turned.areaChecks, [outside]);
    assert.deepEqual(turned.confirmations, []);
    assert.deepEqual(S.changedShots(data.shots, turned.shots), [true]);
    assert.deepEqual(S.changedShots(data.shots, data.shots), [false]);
    assert.deepEqual(S.changedShots(null, data.shots), [false]);
});

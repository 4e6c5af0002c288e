// The studio's film equals lensmap's page for the same files and switches: the cameras and
// their colours, the areas entered, the area checks, the shots and the shot checks that the
// studio makes from lensmith's CAM text and its own reading of the LS file, against the data
// lensmap writes into its page, for the example, for an area file of every area finding and
// for generated demos under several switches.
//   LENSMITH_PROGRAM, LENSMAP_PROGRAM, LENSMITH_DEMOGEN: the programs (skipped without them)
import test from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as D from '../../src/map/page/script/studio/studio_demo.js';
import * as T from '../../src/map/page/script/studio/studio_text.js';
import * as S from '../../src/map/page/script/studio/studio_plan.js';

const Here = path.dirname(fileURLToPath(import.meta.url));

const lensmith = process.env.LENSMITH_PROGRAM;
const lensmap = process.env.LENSMAP_PROGRAM;
const demogen = process.env.LENSMITH_DEMOGEN;
if (!lensmith || !lensmap || !demogen) {
    console.log('LENSMITH_PROGRAM, LENSMAP_PROGRAM and LENSMITH_DEMOGEN are needed: skipped');
    process.exit(77);
}

const examples = path.join(Here, '..', '..', 'examples');

// The switches as the studio's page gives them to the plan.
function setting(switches) {
    const entity = (switches.find((s) => s.startsWith('/E')) || '/E1').slice(2);
    const focus = String(Number(entity) & 0xffff || 1);
    const chase = switches.includes('/C');
    return {
        lsName: 'demo.ls', areaName: 'areas.zdf', switches: switches.join(' ') || 'none', focus,
        defaultView: chase ? 'stay e' + focus + '~0.3 e' + focus + '~0.3 e' + focus + '+30' : 'eyes', chaseCamera: chase,
    };
}

// lensmap's page data and the studio's film for one run.
function bothFilms(folder, ls, zdf, switches) {
    const cam = path.join(folder, 'run.cam');
    const page = path.join(folder, 'run.html');
    fs.rmSync(cam, { force: true });
    execFileSync(lensmith, [ls, cam, zdf, ...switches], { stdio: 'ignore' });
    execFileSync(lensmap, [ls, zdf, page, ...switches], { stdio: 'ignore' });
    const html = fs.readFileSync(page, 'utf8');
    const json = html.slice(html.indexOf('id="lensmap-data">') + 'id="lensmap-data">'.length, html.indexOf('</script>'));
    const written = JSON.parse(json);
    const reader = D.newDemoReader(setting(switches).focus);
    D.readSlice(reader, new Uint8Array(fs.readFileSync(ls)));
    const read = T.readAreas(T.splitLines(T.bytesToText(fs.readFileSync(zdf))));
    const stayLines = read.rows.filter((row) => row.kind === 'stay').map((row) => row.number);
    const studio = S.plan(setting(switches), read.areas, D.finish(reader), T.bytesToText(fs.readFileSync(cam)), stayLines);
    return { written, studio };
}

// What the two must share, in one form: the written shots come in columns.
function lensmapParts(data) {
    const shots = data.shots.start.map((start, i) => {
        const next = i + 1 < data.shots.start.length ? data.shots.start[i + 1] : data.end;
        return {
            time: data.shots.time[i], start, length: Math.max(next - start, 0), camera: data.shots.camera[i],
            cameraText: data.cameraTexts[data.shots.cameraText[i]], look: data.looks[data.shots.look[i]].text,
        };
    });
    return {
        cameras: data.cameras.map((c) => ({ stay: c.stay, views: c.views, lines: c.lines, colour: c.colour, label: c.label })),
        areas: data.areas.map((a) => ({ line: a.line, camera: a.camera, entered: a.entered })),
        areaChecks: data.areaChecks,
        shots,
        shotChecks: data.shotChecks.map((c) => ({ shot: c.shot, time: c.time, text: c.text })),
        start: data.start, end: data.end,
    };
}

function studioParts(data) {
    return {
        cameras: data.cameras.map((c) => ({ stay: c.stay, views: c.views, lines: c.lines, colour: c.colour, label: c.label })),
        areas: data.areas.map((a) => ({ line: a.line, camera: a.camera, entered: a.entered })),
        // Without the cameras that keep the player in frame, the studio's own finding.
        areaChecks: data.areaChecks.filter((text) => !text.startsWith('The player stays in frame of ')),
        shots: data.shots.map((s) => ({ time: s.time, start: s.start, length: s.length, camera: s.camera, cameraText: s.cameraText, look: s.look })),
        shotChecks: data.shotChecks.map((c) => ({ shot: c.shot, time: c.time, text: c.text })),
        start: data.start, end: data.end,
    };
}

// The written numbers carry at most 17 digits; both sides come from the same doubles.
function assertAgree(written, studio, what, cuts = true) {
    const a = lensmapParts(written);
    const b = studioParts(studio);
    assert.ok(a.shots.length > 1 || !cuts, what + ': the run makes cuts');
    for (const key of Object.keys(a))
        assert.deepEqual(b[key], a[key], what + ': ' + key);
}

// Each generated demo under two sets of switches; the demos made with --boundaries hold the
// rare forms, times that go back among them.
const Demos = [
    { seed: 1, blocks: 1500, areas: 16, runs: [['/T'], ['/P']] },
    { seed: 2, blocks: 1500, areas: 26, runs: [['/T', '/C'], ['/T', '/L2']] },
    { seed: 3, blocks: 1500, areas: 36, runs: [['/V'], []] },
    { seed: 4, blocks: 6000, areas: 50, runs: [['/T'], ['/E2']] },
    { seed: 5, blocks: 1500, areas: 20, boundaries: true, runs: [['/T'], ['/C', '/P']] },
    { seed: 6, blocks: 1500, areas: 30, boundaries: true, runs: [[], ['/T', '/V']] },
];

test('the studio\'s film is lensmap\'s page for the example and for generated demos', async (t) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-agreement-'));
    try {
        for (const switches of [['/T'], [], ['/P']]) {
            await t.test('the example with ' + (switches.join(' ') || 'no switch'), () => {
                const { written, studio } = bothFilms(folder, path.join(examples, 'demo.ls'), path.join(examples, 'level.zdf'), switches);
                assertAgree(written, studio, 'the example');
            });
        }
        await t.test('an area file of every area finding', () => {
            const zdf = path.join(folder, 'findings.zdf');
            fs.writeFileSync(zdf, [
                'C (-1000,-1000,-1000) (-900,-900,-900)', // before any P line, never entered
                'P (100,200,64) V (100,400,0)', 'C (0,0,0) (256,512,128)', 'O (300,250,40) 120',
                'P (5000,5000,5000)', // used by no area
                'P (280,250,40) V (900,260,40)', 'O (300,250,40) 100', 'C (250,240,30) (260,260,50)',
                'P (-300,50,500)', 'C (-512,0,-128) (-256,256,0)', 'O (-400,100,-50) 0',
                '',
            ].join('\r\n'));
            // Entity 999 never appears, and the camera never cuts.
            for (const switches of [['/T'], ['/P'], ['/E999']]) {
                const { written, studio } = bothFilms(folder, path.join(examples, 'demo.ls'), zdf, switches);
                assertAgree(written, studio, 'every area finding ' + switches.join(' '), switches[0] !== '/E999');
            }
            const { studio } = bothFilms(folder, path.join(examples, 'demo.ls'), zdf, ['/E999']);
            assert.match(studio.areaChecks.join('\n'), /the focus entity 999 never appears/);
        });
        await t.test('a cut written while the time goes back starts when the film gets back there', () => {
            const block = (t, x) => 'block {\r\n time ' + t + ';\r\n updateentity {\r\n  entity 1;\r\n  origin_x ' + x +
                '.000000;\r\n  origin_y 0.000000;\r\n  origin_z 0.000000;\r\n }\r\n}\r\n';
            const ls = path.join(folder, 'back.ls');
            const zdf = path.join(folder, 'back.zdf');
            fs.writeFileSync(ls, block('0.000000', 500) + block('5.000000', 500) + block('3.000000', 50) + block('6.000000', 50) + block('7.000000', 500));
            fs.writeFileSync(zdf, 'P (50,-400,0) V (50,0,0)\r\nC (-10,-10,-10) (110,10,10)\r\n');
            const { written, studio } = bothFilms(folder, ls, zdf, []);
            assertAgree(written, studio, 'the time going back');
            assert.match(studio.shotChecks.map((c) => c.text).join('\n'), /the CAM lines at 3\.00000000 are written while the time goes back, after 5\.00000000/);
        });
        for (const demo of Demos) {
            const ls = path.join(folder, 'gen' + demo.seed + '.ls');
            const zdf = path.join(folder, 'gen' + demo.seed + '.zdf');
            execFileSync(demogen, ['--seed', String(demo.seed), '--blocks', String(demo.blocks), '--areas', String(demo.areas),
                ...(demo.boundaries ? ['--boundaries'] : []), '--ls', ls, '--zdf', zdf]);
            for (const run of demo.runs) {
                await t.test('generated demo ' + demo.seed + ' with ' + (run.join(' ') || 'no switch'), () => {
                    const { written, studio } = bothFilms(folder, ls, zdf, run);
                    assertAgree(written, studio, 'demo ' + demo.seed + ' ' + run.join(' '));
                });
            }
        }
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
});

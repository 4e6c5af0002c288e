// Fuzz target for the studio's model of the area file's text (studio_text.js), run by plain
// node: a mutator that keeps the area file's grammar (boxes, spheres, P lines with and without
// view points, comments, blank lines, letter case, number forms, line ends, junk bytes, Ctrl-Z,
// lines past the length limit) makes texts, and for each one these must hold:
//   - opening and saving gives the same bytes, and so does the text box's round trip;
//   - an edit through the model rewrites the touched lines alone, and the edited area reads
//     back with the values the edit gave it, every other area as it was;
//   - the model reads what the program's area reader reads: the same end (the same error
//     line, or none) and the same areas, with the same points, line numbers, stays and views;
//     the program's error line is marked at the row where the model failed.
// The program's reading comes from area_oracle (built with the fuzz targets), run once for
// each batch of texts. Time-bounded and seeded; prints its executions in libFuzzer's words,
// and on a finding keeps the text in the findings directory and exits 1.
//   node fuzz/studio_text_fuzz.mjs --oracle PROGRAM [--seconds 60] [--seed N]
//        [--findings DIR] [--corpus DIR]... [--replay FILE]
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';

import { fileURLToPath } from 'node:url';
import * as T from '../src/map/page/script/studio/studio_text.js';

const Here = path.dirname(fileURLToPath(import.meta.url));

function options() {
    const given = { seconds: 60, seed: Date.now() % 1000000, findings: 'fuzz-findings', corpus: [], oracle: null, replay: null };
    const args = process.argv.slice(2);
    for (let i = 0; i < args.length; i += 2) {
        const name = args[i].replace(/^--/, '');
        if (!(name in given) || i + 1 >= args.length)
            throw new Error('unknown or incomplete option ' + args[i]);
        if (name === 'corpus')
            given.corpus.push(args[i + 1]);
        else
            given[name] = name === 'seconds' || name === 'seed' ? Number(args[i + 1]) : args[i + 1];
    }
    if (!given.oracle)
        throw new Error('--oracle names the area reader filter (build-fuzz/fuzz/area_oracle)');
    return given;
}

// A small seeded generator (mulberry32), so that a seed repeats a run.
function randomFrom(seed) {
    let state = seed >>> 0;
    const next = () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    const below = (n) => Math.floor(next() * n);
    return { next, below, pick: (list) => list[below(list.length)], chance: (p) => next() < p };
}

// ---- The grammar of area files ----

const NumberWords = [
    '0', '1', '-1', '12', '256', '-512', '1.5', '.5', '5.', '.', '-0', '+3', '-.25', '007', '0.000',
    '1e3', '2.5E-2', '1e$A', '1E$3F', '1e63', '1e64', '1e-74', '1e38', '1.7e38', '1.70141183460469e38',
    '1.7014118346046e38', '2e38', '1e39', '1e-38', '1e-39', '2.9387358770557e-39', '3e-39',
    '170141183460469231731687303715884105727', '170141183460469231731687303715884105728',
    '0.0000000000000000000000000000000000000000001', '1e', 'e5', '1.2.3', 'x', 'inf', '', ' 5', '5 ',
    '1,5', '$10', '--1', '+-1', '9457864', '123456789012345678901234', '1e+5', '1e-$5', '1e$FFFFFFFF', '1E-$FFFFFFC1', '1e$0000000A', '1e$FFFFFFC0', '1e-$80000000', '1e000000000012', '1e2147483648',
];

function numberWord(r) {
    if (r.chance(0.55))
        return r.pick(NumberWords.slice(0, 16));
    if (r.chance(0.5))
        return r.pick(NumberWords);
    // A number of random form: sign, digits, point, fraction, exponent.
    let text = r.pick(['', '', '-', '+']);
    const digits = () => Array.from({ length: r.below(r.chance(0.1) ? 45 : 5) }, () => r.below(10)).join('');
    text += digits();
    if (r.chance(0.4))
        text += '.' + digits();
    if (r.chance(0.25))
        text += r.pick(['e', 'E']) + r.pick(['', '-', '+']) + (r.chance(0.2) ? '$' + r.below(80).toString(16) : String(r.below(80)));
    return text;
}

function tripleWord(r) {
    const n = () => numberWord(r);
    switch (r.below(12)) {
    case 0: return '(' + n() + ')';
    case 1: return '(' + n() + ',' + n() + ')';
    case 2: return n() + ',' + n() + ',' + n();
    case 3: return '((' + n() + '),' + n() + ',' + n() + ')';
    case 4: return '(' + n() + ', ' + n() + ', ' + n() + ')';
    case 5: return '(' + n() + ',' + n() + ',' + n() + ',' + n() + ')';
    case 6: return '(' + n() + ')(' + n() + ',' + n() + ')';
    default: return '(' + n() + ',' + n() + ',' + n() + ')';
    }
}

function letterWord(r, letters) {
    const letter = r.pick(letters);
    return r.pick([letter, letter, letter, letter.toLowerCase(), letter + r.pick(['ube', 'rb', 'x', 'oint', 'ADIUS'])]);
}

function tail(r) {
    return r.chance(0.85) ? '' : r.pick([' more', ' # note', ' ', '  ', ' (1,2,3)', ' \x00\xff']);
}

function blanks(r) {
    return r.chance(0.85) ? '' : ' '.repeat(1 + r.below(4));
}

function junk(r) {
    return Array.from({ length: 1 + r.below(6) }, () => String.fromCharCode(r.chance(0.3) ? r.pick([0, 9, 10, 13, 26, 32, 35, 40, 41, 44, 255]) : r.below(256))).join('');
}

function gap(r) {
    return r.chance(0.93) ? ' ' : r.pick(['  ', '', '\t', ' \x1a']);
}

function areaLine(r) {
    switch (r.below(11)) {
    case 0: case 1: case 2:
        return blanks(r) + letterWord(r, ['C']) + gap(r) + tripleWord(r) + gap(r) + tripleWord(r) + tail(r);
    case 3: case 4:
        return blanks(r) + letterWord(r, ['O']) + gap(r) + tripleWord(r) + gap(r) + (r.chance(0.85) ? numberWord(r) : tripleWord(r)) + tail(r);
    case 5: case 6:
        return blanks(r) + letterWord(r, ['P']) + gap(r) + tripleWord(r) +
            (r.chance(0.6) ? gap(r) + letterWord(r, ['V']) + gap(r) + tripleWord(r) : '') + tail(r);
    case 7:
        return '#' + r.pick(['', ' a comment', ' C (0,0,0) (1,1,1)', junk(r)]);
    case 8:
        return r.pick(['', '', ' ', '   ']);
    case 9:
        return r.chance(0.5) ? junk(r) : r.pick(['X', 'Q 1', 'cc', '(0,0,0)', 'V (1,2,3)', '\x1a', 'C', 'O', 'P', 'P (1,2,3) V']);
    default: {
        // A line past the reader's 255 characters: the cut falls in a number, a word or a blank.
        const line = letterWord(r, ['C', 'O', 'P']) + ' ' + ' '.repeat(r.below(2)) + tripleWord(r) + ' ' + tripleWord(r);
        const pad = Math.max(0, 240 + r.below(30) - line.length);
        return r.chance(0.5) ? ' '.repeat(pad) + line : line + ' '.repeat(pad) + tripleWord(r);
    }
    }
}

function lineEnd(r) {
    return r.chance(0.85) ? '\r\n' : r.pick(['\n', '\r', '\r\r\n', '\n\r', '\x1a\r\n']);
}

function freshText(r) {
    let text = '';
    const count = r.below(9);
    for (let i = 0; i < count; ++i)
        text += areaLine(r) + lineEnd(r);
    if (r.chance(0.3))
        text += areaLine(r);
    return text;
}

// One change of a text, mostly in the grammar's own terms.
function mutate(r, text) {
    const lines = text.split(/(?<=\r\n|\r(?!\n)|\n)/);
    const at = r.below(lines.length + 1);
    const endOf = (line) => /(\r\n|\r|\n)$/.exec(line)?.[0] ?? '';
    const bodyOf = (line) => line.slice(0, line.length - endOf(line).length);
    switch (r.below(12)) {
    case 0: lines.splice(at, 0, areaLine(r) + lineEnd(r)); break;
    case 1: lines.splice(at, 1); break;
    case 2: lines.splice(at, 0, lines[r.below(lines.length)] || ''); break;
    case 3: {
        const other = r.below(lines.length);
        [lines[at], lines[other]] = [lines[other] || '', lines[at] || ''];
        break;
    }
    case 4: if (lines[at] !== undefined) lines[at] = areaLine(r) + endOf(lines[at]); break;
    case 5: if (lines[at] !== undefined) lines[at] = bodyOf(lines[at]) + lineEnd(r); break;
    case 6: {
        // A number of the line changed to another form.
        const line = lines[at];
        if (line === undefined) break;
        const numbers = [...line.matchAll(/[-+]?[0-9.]+(?:[eE][-+]?\$?[0-9A-Fa-f]*)?/g)];
        if (!numbers.length) break;
        const m = r.pick(numbers);
        lines[at] = line.slice(0, m.index) + numberWord(r) + line.slice(m.index + m[0].length);
        break;
    }
    case 7: {
        // A letter's case flipped.
        const where = r.below(text.length + 1);
        const c = text[where] || 'c';
        if (!/[A-Za-z]/.test(c))
            return text;
        return text.slice(0, where) + (c === c.toUpperCase() ? c.toLowerCase() : c.toUpperCase()) + text.slice(where + 1);
    }
    case 8: {
        const where = r.below(text.length + 1);
        return text.slice(0, where) + junk(r) + text.slice(where);
    }
    case 9: return text.slice(0, r.below(text.length + 1));
    case 10: {
        const where = r.below(text.length + 1);
        return text.slice(0, where) + r.pick([' ', ',', '(', ')', '\r', '\n', '\x1a', '.', 'e', '-']) + text.slice(where + 1 - r.below(2));
    }
    default: return text + freshText(r);
    }
    return lines.join('');
}

// ---- The checks ----

class Finding extends Error {}

function check(holds, what, detail) {
    if (!holds)
        throw new Finding(what + (detail === undefined ? '' : ': ' + JSON.stringify(detail)));
}

function sameList(a, b) {
    return a.length === b.length && a.every((v, k) => Object.is(v, b[k]));
}

// The model's areas in the oracle's terms, for comparing.
function describeModel(reading) {
    return reading.areas.map((area) =>
        [area.kind, area.number, ...area.a, ...area.b, ...area.stay, ...area.view].join(' '));
}

function roundTrips(text) {
    const lines = T.splitLines(text);
    check(T.joinLines(lines) === text, 'saving without an edit changed the bytes');
    check(T.bytesToText(T.textToBytes(text)) === text, 'the bytes do not come back from the text');
    check(T.joinLines(T.fromEditedText(lines, T.shownText(lines))) === text, 'the text box round trip changed the bytes');
    const reading = T.readAreas(lines);
    check(reading.rows.length === lines.length, 'a row is missing from the reading');
    return { lines, reading };
}

// What the view edits give a value: the number as written back, read by the reading rule.
function written(value) {
    return T.readReal(T.numberText(value));
}

function randomValue(r, old) {
    return r.chance(0.5) ? old + (r.below(2001) - 1000) / r.pick([1, 4, 8, 100, 3]) : (r.below(20001) - 10000) / r.pick([1, 2, 8, 7]);
}

function randomPoint(r, old) {
    return old.map((v) => (r.chance(0.5) ? randomValue(r, Number.isFinite(v) ? v : 0) : undefined));
}

function sameLines(a, b) {
    return a.length === b.length && a.every((line, k) => line.text === b[k].text && line.end === b[k].end);
}

// An edit may leave the lines as they were where the edited line cannot read back as the
// edit means it: when the line runs past the reader's cut, or a number would be beyond the
// Real range.
let refusals = 0;
function refused(before, after, index) {
    if (after !== before)
        return false;
    check(before[index].text.length > 200 || /[0-9]{19}|e3[0-9]/i.test(before[index].text), 'an edit of a short line was refused', index);
    refusals += 1;
    return true;
}

// Only the line at index changed, and it kept its line end.
function onlyLineChanged(before, after, index) {
    check(after.length === before.length, 'an edit of one line changed the number of lines');
    for (let k = 0; k < before.length; ++k)
        if (k !== index)
            check(after[k].text === before[k].text && after[k].end === before[k].end, 'an edit of one line changed another line', { index, other: k });
    check(after[index].end === before[index].end, 'an edit changed a line end');
}

// The other areas read as they did; the edited one is checked by the caller.
function otherAreasKept(before, after, editedIndex, keepStay) {
    const a = before.areas.filter((area) => area.index !== editedIndex);
    const b = after.areas.filter((area) => area.index !== editedIndex);
    check(a.length === b.length, 'an edit of one area changed the number of the others');
    for (let k = 0; k < a.length; ++k) {
        const same = a[k].index === b[k].index && a[k].kind === b[k].kind && sameList(a[k].a, b[k].a) && sameList(a[k].b, b[k].b);
        check(same, 'an edit of one area changed another', { edited: editedIndex, other: a[k].index });
        if (keepStay(a[k]))
            check(sameList(a[k].stay, b[k].stay) && sameList(a[k].view, b[k].view), 'an edit changed the camera of an area it does not own', a[k].index);
    }
}

function expectPoint(old, given) {
    return old.map((v, k) => (given[k] !== undefined && Math.abs(given[k] - v) > 1e-9 ? written(given[k]) : v));
}

// One edit of an area or a P line, chosen at random among those the views offer: the areas
// before the first error and their P lines. Answers the edited text, or null.
function editOnce(r, lines, reading) {
    const errorAt = reading.error ? reading.error.index : Infinity;
    const stays = reading.rows.map((row, index) => ({ row, index })).filter(({ row, index }) => row.kind === 'stay' && !row.error && index < errorAt);
    const choice = r.below(4);
    if (choice === 0 && stays.length) {
        const { row, index } = r.pick(stays);
        const stay = r.chance(0.7) ? randomPoint(r, row.stay) : undefined;
        const view = r.chance(0.6) ? randomPoint(r, row.view.map((v) => (v === T.Unset ? 0 : v))) : undefined;
        const after = T.setStay(lines, index, stay, view);
        if (refused(lines, after, index))
            return null;
        onlyLineChanged(lines, after, index);
        const read = T.readAreas(after);
        check(read.rows[index].kind === 'stay' && !read.rows[index].error, 'a P line edit broke the line', index);
        const wantStay = stay ? expectPoint(row.stay, stay) : row.stay;
        check(sameList(read.rows[index].stay, wantStay), 'a P line edit gave the stay point other values', { want: wantStay, got: read.rows[index].stay });
        if (view) {
            const base = row.viewTriple ? row.view : row.stay;
            const want = row.viewTriple ? expectPoint(base, view) : base.map((v, k) => (view[k] !== undefined ? written(view[k]) : written(v)));
            check(sameList(read.rows[index].view, want), 'a P line edit gave the view point other values', { want, got: read.rows[index].view });
        } else {
            check(sameList(read.rows[index].view, row.view), 'a stay edit changed the view point');
        }
        otherAreasKept(reading, read, -1, (area) => area.stayIndex !== index);
        check(read.areas.length === reading.areas.length, 'a P line edit changed the number of areas');
        return T.joinLines(after);
    }
    if (choice <= 1 && reading.areas.length) {
        const area = r.pick(reading.areas);
        let after;
        let want;
        if (area.kind === 'box') {
            const low = randomPoint(r, area.low);
            const high = randomPoint(r, area.high);
            after = T.setBox(lines, area.index, low, high);
            const lowNew = expectPoint(area.low, low);
            const highNew = expectPoint(area.high, high);
            want = [[0, 1, 2].map((k) => Math.min(lowNew[k], highNew[k])), [0, 1, 2].map((k) => Math.max(lowNew[k], highNew[k]))];
        } else {
            const centre = r.chance(0.7) ? randomPoint(r, area.centre) : undefined;
            const radius = r.chance(0.5) ? Math.abs(randomValue(r, area.radius)) : undefined;
            after = T.setSphere(lines, area.index, centre, radius);
            const r2 = radius !== undefined && Math.abs(Math.abs(radius) - area.radius) > 1e-9 ? written(Math.abs(radius)) : area.radius;
            want = [centre ? expectPoint(area.centre, centre) : area.centre, [r2, 0, 0]];
        }
        if (refused(lines, after, area.index))
            return null;
        onlyLineChanged(lines, after, area.index);
        const read = T.readAreas(after);
        const edited = read.areas.find((a) => a.index === area.index);
        check(edited && edited.kind === area.kind, 'an area edit broke its line', area.index);
        check(sameList(edited.a, want[0]) && sameList(edited.b, want[1]), 'an area edit gave the area other values', { want, got: [edited.a, edited.b], line: after[area.index].text });
        check(sameList(edited.stay, area.stay) && sameList(edited.view, area.view), 'an area edit changed its camera');
        otherAreasKept(reading, read, area.index, () => true);
        return T.joinLines(after);
    }
    // A line added, deleted, duplicated or moved, or one row of the text box rewritten: the
    // other lines keep their bytes.
    const index = r.below(lines.length);
    const join = (list) => T.joinLines(list);
    const ends = (list) => list.map((l) => l.end);
    switch (r.below(5)) {
    case 0: {
        // Every old line keeps its bytes, the new one ends in CR LF; added after a last line
        // without a line end, that line gets one and the file ends as it did, in an empty row.
        const added = areaLine(r).replace(/[\r\n]/g, '');
        const at = r.below(lines.length + 2);
        const after = T.insertLines(lines, at, [added]);
        const last = lines[lines.length - 1];
        const want = at >= lines.length && last.text !== ''
            ? lines.slice(0, -1).concat({ text: last.text, end: '\r\n' }, { text: added, end: '\r\n' }, { text: '', end: '' })
            : lines.slice(0, Math.min(at, lines.length - 1)).concat({ text: added, end: '\r\n' }, lines.slice(Math.min(at, lines.length - 1)));
        check(sameLines(after, want), 'adding a line changed another one', at);
        return join(after);
    }
    case 1: {
        const after = T.deleteLine(lines, index);
        const want = lines.slice(0, index).concat(lines.slice(index + 1));
        if (index === lines.length - 1)
            want.push({ text: '', end: '' });
        check(sameLines(after, want), 'deleting a line changed another one', index);
        return join(after);
    }
    case 2: {
        // The copy comes right after its line; a copy of a last line without a line end
        // gives that line one, and the file ends in an empty row as it did.
        const after = T.duplicateLine(lines, index);
        const texts = lines.map((l) => l.text);
        texts.splice(index + 1, 0, lines[index].text);
        if (index === lines.length - 1 && lines[index].text !== '')
            texts.push('');
        check(sameList(after.map((l) => l.text), texts), 'duplicating a line changed another one', index);
        check(after.every((l, k) => k <= index || k === after.length - 1 || l.end === '\r\n' || l.end === lines[k - 1].end), 'duplicating a line changed a line end', index);
        return join(after);
    }
    case 3: {
        const { lines: after, index: to } = T.moveLine(lines, index, r.chance(0.5));
        check(sameList(ends(after), ends(lines)), 'moving a line changed the line ends');
        const texts = lines.map((l) => l.text);
        const [moved] = texts.splice(index, 1);
        texts.splice(to, 0, moved);
        check(sameList(after.map((l) => l.text), texts), 'moving a line moved other lines', { index, to });
        return join(after);
    }
    default: {
        const shown = lines.map((l) => l.text);
        const replaced = areaLine(r).replace(/[\r\n]/g, '');
        shown[index] = replaced;
        const after = T.fromEditedText(lines, shown.join('\n'));
        check(after.length === lines.length, 'rewriting one row changed the number of rows', index);
        for (let k = 0; k < lines.length; ++k) {
            const end = k === lines.length - 1 ? '' : lines[k].end || '\r\n';
            check(after[k].text === shown[k] && after[k].end === end, 'rewriting one row changed another one', { index, other: k });
        }
        return join(after);
    }
    }
}

// The oracle's reading of a batch of texts: for each, its end line and its areas.
function oracleReadings(oracle, texts) {
    const input = Buffer.concat(texts.map((text) => Buffer.concat([Buffer.from(text.length + '\n', 'latin1'), Buffer.from(text, 'latin1')])));
    const result = spawnSync(oracle, [], { input, maxBuffer: 1 << 30 });
    if (result.status !== 0)
        throw new Error('the area oracle failed (' + result.status + '): ' + String(result.stderr).slice(0, 2000));
    const out = result.stdout.toString('latin1').split('\n');
    const readings = [];
    let current = null;
    for (const line of out) {
        if (line.startsWith('end')) {
            current = { end: line.slice(4), areas: [] };
        } else if (line === '.') {
            readings.push(current);
        } else if (line !== '') {
            const [kind, number, ...values] = line.split(' ');
            current.areas.push([kind, Number(number), ...values.map(Number)].join(' '));
        }
    }
    check(readings.length === texts.length, 'the oracle answered for fewer texts', [readings.length, texts.length]);
    return readings;
}

function agrees(text, oracle) {
    const lines = T.splitLines(text);
    const reading = T.readAreas(lines);
    const modelEnd = reading.error ? ('Error: ' + reading.error.message).slice(0, 7 + 255) : '';
    check(modelEnd === oracle.end, 'the model and the area reader end differently', { model: modelEnd, reader: oracle.end });
    // The studio marks the line of the program's error message where the model failed.
    if (oracle.end !== '') {
        const found = T.locateError(lines, oracle.end);
        check(found !== null && found.index === reading.error.index, 'the error line is marked elsewhere', { marked: found && found.index, failed: reading.error.index });
    }
    const model = describeModel(reading);
    check(model.length === oracle.areas.length, 'the model and the area reader hold different numbers of areas', { model: model.length, reader: oracle.areas.length });
    for (let k = 0; k < model.length; ++k)
        check(model[k] === oracle.areas[k], 'the model and the area reader read an area differently', { model: model[k], reader: oracle.areas[k] });
}

// ---- The run ----

function keepFinding(dir, text, what, stack) {
    fs.mkdirSync(dir, { recursive: true });
    const name = 'finding-' + createHash('sha1').update(Buffer.from(text, 'latin1')).digest('hex');
    fs.writeFileSync(path.join(dir, name + '.zdf'), Buffer.from(text, 'latin1'));
    fs.writeFileSync(path.join(dir, name + '.txt'), what + '\n' + (stack || '') + '\n');
    return path.join(dir, name + '.zdf');
}

function seedsOf(dirs) {
    const seeds = [T.bytesToText(fs.readFileSync(path.join(Here, '..', 'examples', 'level.zdf')))];
    for (const dir of dirs)
        for (const name of fs.existsSync(dir) ? fs.readdirSync(dir) : [])
            // The area reader's inputs begin with the byte that chooses its buffer size.
            seeds.push(fs.readFileSync(path.join(dir, name)).subarray(1).toString('latin1'));
    return seeds;
}

function main() {
    const given = options();
    if (given.replay) {
        const text = fs.readFileSync(given.replay).toString('latin1');
        const r = randomFrom(given.seed);
        const { lines, reading } = roundTrips(text);
        for (let i = 0; i < 200; ++i)
            editOnce(r, lines, reading);
        agrees(text, oracleReadings(given.oracle, [text])[0]);
        console.log('replay: no finding');
        return 0;
    }
    const r = randomFrom(given.seed);
    const pool = seedsOf(given.corpus);
    const started = Date.now();
    const deadline = started + given.seconds * 1000;
    let runs = 0;
    const batch = [];
    const batchSize = 400;
    console.log('studio_text: seed ' + given.seed + ', ' + pool.length + ' seeds, ' + given.seconds + ' s');
    const flush = () => {
        const readings = oracleReadings(given.oracle, batch);
        batch.forEach((text, k) => {
            try {
                agrees(text, readings[k]);
            } catch (e) {
                e.text = text;
                throw e;
            }
        });
        batch.length = 0;
    };
    try {
        while (Date.now() < deadline) {
            let text = r.chance(0.15) ? freshText(r) : r.pick(pool);
            for (let n = 1 + r.below(4); n > 0; --n)
                text = mutate(r, text);
            if (text.length > 4096)
                text = text.slice(0, 4096);
            try {
                const { lines, reading } = roundTrips(text);
                const edited = editOnce(r, lines, reading);
                batch.push(text);
                if (edited !== null && edited !== text)
                    batch.push(edited);
            } catch (e) {
                e.text = text;
                throw e;
            }
            runs += 1;
            if (r.chance(0.02))
                pool[pool.length < 2000 ? pool.length : r.below(pool.length)] = text;
            if (batch.length >= batchSize)
                flush();
        }
        flush();
    } catch (e) {
        const seconds = Math.round((Date.now() - started) / 1000);
        console.log('FUZZ FINDING: ' + e.message);
        console.log('  text: ' + JSON.stringify(e.text));
        if (e.text !== undefined)
            console.log('  input kept in ' + keepFinding(given.findings, e.text, e.message, e instanceof Finding ? '' : e.stack));
        console.log('stat::number_of_executed_units: ' + runs);
        console.log('Done ' + runs + ' runs in ' + seconds + ' second(s)');
        return 1;
    }
    const seconds = Math.round((Date.now() - started) / 1000);
    console.log('studio_text: ' + refusals + ' edits of long lines refused');
    console.log('stat::number_of_executed_units: ' + runs);
    console.log('Done ' + runs + ' runs in ' + seconds + ' second(s)');
    return 0;
}

process.exitCode = main();

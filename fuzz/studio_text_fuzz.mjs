// Fuzz target for the studio's editing of the area file (studio_text.js, studio_areas.js,
// studio_edit.js), run by plain node: a mutator that keeps the area file's grammar (boxes,
// spheres, P lines with and without view points, comments, blank lines, letter case, number
// forms, line ends, junk bytes, Ctrl-Z, lines past the length limit) makes texts, and for
// each one these must hold:
//   - opening and saving gives the same bytes, and so does the text box's round trip;
//   - the rows come from the program's area reader (area_oracle, built with the fuzz
//     targets, writes the run record's rows of each text): viewed as the studio views them,
//     they give the areas the reader holds, with the same kinds, line numbers, points, stays
//     and views, and each row lies where the studio's rows of the text lie;
//   - an edit through the studio (a number typed into a span, a handle dragged, a line
//     added, deleted, duplicated, moved or rewritten in the text box) rewrites the touched
//     line alone, or adds, drops or moves lines and nothing else, and the edited text, read
//     again by the oracle, gives the edited row the values the edit gave it and every other
//     row what it read before. What a written number reads as is the oracle's to say too:
//     each is read alone, as the first number of a P line, as the studio's panel tries it.
// The fuzz target knows no rule of the reader: it learns all of the reading from the oracle,
// run twice for each batch of texts (the texts, then the edited texts with the numbers the
// edits wrote). Time-bounded and seeded; prints its executions in libFuzzer's words, and on
// a finding keeps the text in the findings directory and exits 1.
//   node fuzz/studio_text_fuzz.mjs --oracle PROGRAM [--seconds 60] [--seed N]
//        [--findings DIR] [--corpus DIR]... [--replay FILE]
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';

import { fileURLToPath } from 'node:url';
import * as T from '../src/map/page/script/studio/studio_text.js';
import * as R from '../src/map/page/script/studio/studio_record.js';
import * as A from '../src/map/page/script/studio/studio_areas.js';
import * as E from '../src/map/page/script/studio/studio_edit.js';
import * as Rows from '../src/map/page/script/studio/studio_rows.js';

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

// ---- The oracle ----

// The oracle's reading of a batch of texts: for each, its end line, its areas (one line
// each, as the oracle prints them) and the rows of its run record, viewed as the studio
// views them.
function oracleReadings(oracle, texts) {
    const input = Buffer.concat(texts.flatMap((text) => [Buffer.from(text.length + '\n', 'latin1'), Buffer.from(text, 'latin1')]));
    const result = spawnSync(oracle, [], { input, maxBuffer: 1 << 30 });
    if (result.status !== 0)
        throw new Error('the area oracle failed (' + result.status + '): ' + String(result.stderr).slice(0, 2000));
    const out = result.stdout;
    const readings = [];
    let at = 0;
    const line = () => {
        const end = out.indexOf(10, at);
        const text = out.subarray(at, end).toString('latin1');
        at = end + 1;
        return text;
    };
    while (at < out.length) {
        const end = line();
        check(end.startsWith('end'), 'the oracle wrote no end line', end);
        const reading = { end: end.slice(4), areas: [], rows: null };
        for (let next = line(); !next.startsWith('record '); next = line()) {
            const [kind, number, ...values] = next.split(' ');
            reading.areas.push([kind, Number(number), ...values.map(Number)].join(' '));
        }
        const length = Number(out.subarray(out.lastIndexOf(32, at - 2) + 1, at - 1).toString('latin1'));
        // The studio views the record in place: its bytes start at a multiple of 8.
        const bytes = new Uint8Array(length);
        bytes.set(out.subarray(at, at + length));
        at += length;
        reading.rows = R.readRecord(bytes).rows;
        check(line() === '.', 'the oracle wrote no end of a reading');
        readings.push(reading);
    }
    check(readings.length === texts.length, 'the oracle answered for fewer texts', [readings.length, texts.length]);
    return readings;
}

// A number written alone, as the first number of a P line: the value the reader reads from
// it, or null where it does not take the whole text as that number (the studio's panel
// refuses such a typed number; a dragged one the page says is read as another value).
function probeText(text) {
    return 'P (' + text + ',0,0)\r\n';
}

function probedValue(reading, text) {
    const rows = reading.rows;
    if (rows.count < 1 || R.rowFailed(rows, 0) || R.rowKind(rows, 0) !== R.RowKind.Stay || R.spanCount(rows, 0) < 3)
        return null;
    const [from, to] = R.span(rows, 0, 2);
    return from === 3 && to === 3 + text.length ? R.rowValues(rows, 0)[0] : null;
}

// ---- The checks ----

class Finding extends Error {}

function check(holds, what, detail) {
    if (!holds)
        throw new Finding(what + (detail === undefined ? '' : ': ' + JSON.stringify(detail)));
}

function sameList(a, b) {
    return a === b || (a !== null && b !== null && a.length === b.length && a.every((v, k) => Object.is(v, b[k])));
}

function sameLines(a, b) {
    return a.length === b.length && a.every((line, k) => line.text === b[k].text && line.end === b[k].end);
}

function roundTrips(text) {
    const lines = T.splitLines(text);
    check(T.joinLines(lines) === text, 'saving without an edit changed the bytes');
    check(T.bytesToText(T.textToBytes(text)) === text, 'the bytes do not come back from the text');
    check(T.joinLines(T.fromEditedText(lines, T.shownText(lines))) === text, 'the text box round trip changed the bytes');
    return lines;
}

const RowCut = 1; // the record's row flag: the row runs past the characters the reader keeps

function rowCut(rows, r) {
    return (rows.bytes[r * 40 + 13] & RowCut) !== 0;
}

function spansOf(rows, r) {
    return Array.from({ length: R.spanCount(rows, r) }, (_, s) => R.span(rows, r, s).join('-'));
}

// The areas as the studio's list and views take them from the record: the area rows the
// reader read whole.
function studioAreas(rows) {
    return Array.from(A.areaRows(rows)).filter((r) => !R.rowFailed(rows, r)).map((r) => A.areaOf(rows, r));
}

// The record's rows are the studio's rows of the text, and the studio's view of them is
// what the reader holds.
function agrees(text, lines, reading) {
    const rows = reading.rows;
    // The studio edits with the record's rows only where they are the rows of its lines; where
    // the reader parts them otherwise (a line feed past the characters it keeps of a row, or
    // a lone CR and a lone LF that an edit brought together), it makes no edit, and there
    // they must truly part otherwise.
    Rows.takeRows(rows, text, lines);
    if (!Rows.rowsCurrent(lines)) {
        check(partsOtherwise(text, lines, rows), 'the studio takes rows that are those of its lines for others');
        partedOtherwise += 1;
        return false;
    }
    let offset = 0;
    for (let r = 0; r < rows.count; ++r) {
        const line = lines[r];
        // The row read after a P row where the reader stopped (the end of the file or a
        // Ctrl-Z) is empty, at the end.
        if (R.rowStart(rows, r) === rows.end && R.spanCount(rows, r) === 0)
            break;
        check(R.rowStart(rows, r) === (line ? offset : text.length), 'a row of the record starts elsewhere than the row of the text', { row: r, record: R.rowStart(rows, r), text: offset });
        if (line && R.rowKind(rows, r) !== R.RowKind.LineFeed)
            for (let s = 0; s < R.spanCount(rows, r); ++s)
                check(R.span(rows, r, s)[1] <= line.text.length, 'a span of the record lies past its row', { row: r, span: s });
        if (line)
            offset += line.text.length + line.end.length;
    }
    const model = studioAreas(rows).map((area) => [area.kind, area.number, ...area.a, ...area.b, ...area.stay, ...area.view].join(' '));
    check(model.length === reading.areas.length, 'the studio and the area reader hold different numbers of areas', { studio: model.length, reader: reading.areas.length });
    for (let k = 0; k < model.length; ++k)
        check(model[k] === reading.areas[k], 'the studio and the area reader see an area differently', { studio: model[k], reader: reading.areas[k] });
    return true;
}

// Whether a row the record read, before the empty one where the reader stopped, starts
// elsewhere than the line of the same number.
function partsOtherwise(text, lines, rows) {
    let offset = 0;
    for (let r = 0; r < rows.count; ++r) {
        if (R.rowStart(rows, r) === rows.end && R.spanCount(rows, r) === 0)
            return false;
        if (R.rowStart(rows, r) !== (r < lines.length ? offset : text.length))
            return true;
        if (r < lines.length)
            offset += lines[r].text.length + lines[r].end.length;
    }
    return false;
}

// The rows an edit that deletes or moves rows should make, with the old row each holds:
// want, unless a row that ends in a lone CR came right before an empty one that ends in a
// lone LF, one CR LF in the text; then the rows of the text, those from the first that
// differs holding no old row.
function rowsOfWanted(want, source) {
    const rows = T.splitLines(T.joinLines(want));
    if (sameLines(rows, want))
        return { want, source };
    let k = 0;
    while (k < want.length && want[k].text === rows[k].text && want[k].end === rows[k].end)
        k += 1;
    return { want: rows, source: source.slice(0, k).concat(rows.slice(k).map(() => -1)) };
}

// Only the line at index changed, and it kept its line end.
function onlyLineChanged(before, after, index) {
    check(after.length === before.length, 'an edit of one line changed the number of lines');
    for (let k = 0; k < before.length; ++k)
        if (k !== index)
            check(after[k].text === before[k].text && after[k].end === before[k].end, 'an edit of one line changed another line', { index, other: k });
    check(after[index].end === before[index].end, 'an edit changed a line end');
}

// The rows the old reading read whole and went on after: a row the reading failed on, a
// row the reading stopped in (its end is not the end of the text it read) and the rows
// after either are not.
function readWhole(text, lines, rows) {
    const whole = [];
    let offset = 0;
    // The empty last row of a text that ends in a line end is the text's end, no row.
    const end = lines[lines.length - 1].text === '' ? lines.length - 1 : lines.length;
    for (let k = 0; k < Math.min(rows.count, end); ++k) {
        const next = offset + lines[k].text.length + lines[k].end.length;
        if (R.rowFailed(rows, k) || R.rowContentEnd(rows, k) !== offset + lines[k].text.length || next > rows.end)
            break;
        whole.push(true);
        offset = next;
    }
    return (k) => k >= 0 && k < whole.length;
}

let skipped = { refused: 0, cut: 0 };
let partedOtherwise = 0;
let joinedEnds = 0;

// A number edit of row r: values holds, by slot, the text written (undefined where none
// is). The other rows read as they did; row r reads the values of the texts written, as
// each reads alone, and keeps the others. A P row given a view point takes the stay's
// numbers where none is given.
function numberEdit(text, lines, reading, r, after, written) {
    onlyLineChanged(lines, after, r);
    const probes = written.filter((w) => w !== undefined);
    return {
        text: T.joinLines(after), lines: after, probes,
        verify(read, values) {
            if (probes.some((w) => values.get(w) === null)) {
                skipped.refused += 1;
                return;
            }
            const [old, now] = [reading.rows, read.rows];
            if (rowCut(old, r) || rowCut(now, r)) {
                skipped.cut += 1;
                return;
            }
            check(now.count === old.count, 'a number edit changed the rows read', { row: r, before: old.count, after: now.count });
            for (let k = 0; k < old.count; ++k) {
                check(R.rowKind(now, k) === R.rowKind(old, k) && R.rowFailed(now, k) === R.rowFailed(old, k), 'a number edit changed how a row reads', { row: r, other: k });
                if (k === r)
                    continue;
                check(sameList(R.rowValues(now, k), R.rowValues(old, k)) && R.stayRow(now, k) === R.stayRow(old, k) && sameList(spansOf(now, k), spansOf(old, k)),
                    'a number edit changed another row', { row: r, other: k });
            }
            const before = R.rowValues(old, r);
            const noView = R.rowKind(old, r) === R.RowKind.Stay && A.numberTexts(lines, old, r).slice(3).every((t) => t === '');
            const want = before.map((v, slot) => {
                if (written[slot] !== undefined)
                    return values.get(written[slot]);
                if (noView && slot >= 3 && written.slice(3).some((w) => w !== undefined))
                    return before[slot - 3];
                return v;
            });
            check(sameList(R.rowValues(now, r), want), 'an edit gave the row other values', { row: r, want, got: R.rowValues(now, r), line: after[r].text });
            check(R.stayRow(now, r) === R.stayRow(old, r), 'an edit changed the P line of its area', r);
        },
    };
}

// A line edit: source gives, for each new row, the old row whose text it holds, or -1. The
// new rows before the first one that does not hold an old row read whole, with its own line
// end, read as those old rows did; an area there keeps its camera when its P row is the
// same old row.
function lineEdit(text, lines, reading, after, source, what) {
    const whole = readWhole(text, lines, reading.rows);
    let first = 0;
    while (first < after.length && whole(source[first]) && after[first].end === lines[source[first]].end)
        first += 1;
    return {
        text: T.joinLines(after), lines: after, probes: [],
        verify(read) {
            const [old, now] = [reading.rows, read.rows];
            check(now.count >= first, 'a line edit lost rows the reader read', { what, first, rows: now.count });
            for (let j = 0; j < first; ++j) {
                const k = source[j];
                check(R.rowKind(now, j) === R.rowKind(old, k) && !R.rowFailed(now, j), 'a line edit changed how a row reads', { what, row: j, was: k });
                check(sameList(R.rowValues(now, j), R.rowValues(old, k)) && sameList(spansOf(now, j), spansOf(old, k)), 'a line edit changed a row it did not touch', { what, row: j, was: k });
                const [stayNow, stayOld] = [R.stayRow(now, j), R.stayRow(old, k)];
                if (R.isArea(R.rowKind(old, k)) && (stayNow < 0 ? -1 : source[stayNow]) === stayOld)
                    check(sameList(stayNow < 0 ? null : R.rowValues(now, stayNow), stayOld < 0 ? null : R.rowValues(old, stayOld)), 'a line edit changed the camera of an area', { what, row: j });
            }
        },
    };
}

// A number as the panel's field takes it: one word without blanks, commas or parentheses.
function typedWord(r) {
    for (;;) {
        const word = numberWord(r);
        if (word !== '' && !/[ ,()\r\n\x1a]/.test(word))
            return word;
    }
}

// A view of the studio, from above or from the side, in which the handles lie.
function someView(r) {
    return { axes: r.pick([[0, 1], [0, 2], [1, 2]]), canvas: { width: 800, height: 600 }, centre: [0, 0], scale: r.pick([1, 0.25, 4]) };
}

// One edit, chosen at random among those the studio offers: a number typed into a field of
// the selected area or its P line, a handle of an area dragged, or a line edit. Answers the
// edit, or null.
function editOnce(r, text, lines, reading) {
    const rows = reading.rows;
    const areas = studioAreas(rows);
    const choice = r.below(5);
    if (choice === 0 && areas.length) {
        const area = r.pick(areas);
        const row = area.stayIndex >= 0 && r.chance(0.4) ? area.stayIndex : area.index;
        const slots = R.rowKind(rows, row) === R.RowKind.Sphere ? 4 : 6;
        const texts = [];
        const slot = r.below(slots);
        texts[slot] = T.typedBytes(typedWord(r));
        const after = A.writeNumbers(lines, rows, row, texts);
        return numberEdit(text, lines, reading, row, after, Array.from({ length: 6 }, (_, k) => texts[k]));
    }
    if (choice === 1 && areas.length) {
        const area = r.pick(areas);
        const handles = E.handlesOf(someView(r), area);
        const handle = r.pick(handles);
        const near = (v) => (Number.isFinite(v) ? v : 0) + (r.below(4001) - 2000) / r.pick([1, 3, 16, 100]);
        const moved = r.pick([[true, true], [true, false], [false, true]]);
        const made = handle.edit(lines, near(handle.point[0]), near(handle.point[1]), r.chance(0.5), moved);
        check(made.line === made.expect.row, 'a drag names another row than it edits');
        const written = Array.from({ length: 6 }, (_, k) => (made.expect.values[k] === undefined ? undefined : A.draggedText(made.expect.values[k])));
        return numberEdit(text, lines, reading, made.line, made.lines, written);
    }
    const index = r.below(lines.length);
    const n = lines.length;
    const upTo = (count) => Array.from({ length: count }, (_, k) => k);
    switch (r.below(5)) {
    case 0: {
        // Every old line keeps its bytes, the new one ends in CR LF; added after a last line
        // without a line end, that line gets one and the file ends as it did, in an empty row.
        const added = areaLine(r).replace(/[\r\n]/g, '');
        const at = r.below(n + 2);
        const after = T.insertLines(lines, at, [added]);
        const last = lines[n - 1];
        const atEnd = at >= n && last.text !== '';
        const want = atEnd
            ? lines.slice(0, -1).concat({ text: last.text, end: '\r\n' }, { text: added, end: '\r\n' }, { text: '', end: '' })
            : lines.slice(0, Math.min(at, n - 1)).concat({ text: added, end: '\r\n' }, lines.slice(Math.min(at, n - 1)));
        check(sameLines(after, want), 'adding a line changed another one', at);
        const source = atEnd ? upTo(n).concat(-1, -1) : upTo(Math.min(at, n - 1)).concat(-1, upTo(n).slice(Math.min(at, n - 1)));
        return lineEdit(text, lines, reading, after, source, 'insert');
    }
    case 1: {
        const after = T.deleteLine(lines, index);
        const kept = lines.slice(0, index).concat(lines.slice(index + 1));
        if (index === n - 1)
            kept.push({ text: '', end: '' });
        const { want, source } = rowsOfWanted(kept, upTo(n).filter((k) => k !== index).concat(index === n - 1 ? [-1] : []));
        check(sameLines(after, want), 'deleting a line changed another one', index);
        return lineEdit(text, lines, reading, after, source, 'delete');
    }
    case 2: {
        // The copy comes right after its line, in CR LF; a copy of a last line without a line
        // end gives that line one, and the file ends in an empty row as it did.
        const after = T.duplicateLine(lines, index);
        // The copy of an empty last row comes before it.
        const atEnd = index === n - 1 && lines[index].text !== '';
        const at = Math.min(index + 1, n - 1);
        const want = atEnd
            ? lines.slice(0, -1).concat({ text: lines[index].text, end: '\r\n' }, { text: lines[index].text, end: '\r\n' }, { text: '', end: '' })
            : lines.slice(0, at).concat({ text: lines[index].text, end: '\r\n' }, lines.slice(at));
        check(sameLines(after, want), 'duplicating a line changed another one', index);
        const source = atEnd ? upTo(n).concat(index, -1) : upTo(at).concat(index, upTo(n).slice(at));
        return lineEdit(text, lines, reading, after, source, 'duplicate');
    }
    case 3: {
        // As the studio moves a row: past the next area or P row above or below it, as the
        // record reads them; the texts move, the line ends stay.
        const step = r.chance(0.5) ? -1 : 1;
        const moves = (k) => R.isArea(R.rowKind(rows, k)) || R.rowKind(rows, k) === R.RowKind.Stay;
        let other = index + step;
        while (other >= 0 && other < rows.count && other < n && !moves(other))
            other += step;
        if (other < 0 || other >= rows.count || other >= n)
            return null;
        const after = T.moveLine(lines, index, other);
        const order = upTo(n);
        const [moved] = order.splice(index, 1);
        order.splice(other, 0, moved);
        const { want, source } = rowsOfWanted(lines.map((l, k) => ({ text: lines[order[k]].text, end: l.end })), order);
        check(sameLines(after, want), 'moving a line moved other lines or changed the line ends', { index, other });
        return lineEdit(text, lines, reading, after, source, 'move');
    }
    default: {
        const shown = lines.map((l) => T.shownBytes(l.text));
        const replaced = areaLine(r).replace(/[\r\n]/g, '');
        shown[index] = replaced;
        const after = T.fromEditedText(lines, shown.join('\n'));
        check(after.length === n, 'rewriting one row changed the number of rows', index);
        for (let k = 0; k < n; ++k) {
            const end = k === n - 1 ? '' : lines[k].end;
            const bytes = k === index ? T.typedBytes(replaced) : lines[k].text;
            check(after[k].text === bytes && after[k].end === end, 'rewriting one row changed another one', { index, other: k });
        }
        const edit = lineEdit(text, lines, reading, after, upTo(n).map((k) => (k === index ? -1 : k)), 'text box');
        edit.textBox = true;
        return edit;
    }
    }
}

// ---- The run ----

// One batch: the texts read, checked and edited once each (or times over, for a replay),
// then the edited texts and the numbers the edits wrote read, and the edits checked.
function runBatch(r, oracle, texts, editsEach) {
    const readings = oracleReadings(oracle, texts);
    const edits = [];
    texts.forEach((text, k) => {
        try {
            const lines = roundTrips(text);
            if (!agrees(text, lines, readings[k]))
                return;
            for (let n = 0; n < editsEach; ++n) {
                const edit = editOnce(r, text, lines, readings[k]);
                if (edit)
                    edits.push({ text, reading: readings[k], edit });
            }
        } catch (e) {
            e.text = text;
            throw e;
        }
    });
    const probes = [...new Set(edits.flatMap(({ edit }) => edit.probes))];
    const read = oracleReadings(oracle, edits.map(({ edit }) => edit.text).concat(probes.map(probeText)));
    const values = new Map(probes.map((w, k) => [w, probedValue(read[edits.length + k], w)]));
    edits.forEach(({ text, edit }, k) => {
        try {
            // Every edit but the text box's makes the rows of its text. The text box keeps the
            // rows it shows, which are not the text's where a lone CR and a lone LF came
            // together; the studio then takes no rows of a run as theirs (agrees checks it).
            if (!sameLines(edit.lines, T.splitLines(edit.text))) {
                check(edit.textBox, 'an edit made rows that are not the rows of its text');
                joinedEnds += 1;
            }
            if (agrees(edit.text, edit.lines, read[k]))
                edit.verify(read[k], values);
        } catch (e) {
            e.text = text;
            e.message += '\n  edited: ' + JSON.stringify(edit.text);
            throw e;
        }
    });
}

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
    const r = randomFrom(given.seed);
    if (given.replay) {
        try {
            runBatch(r, given.oracle, [fs.readFileSync(given.replay).toString('latin1')], 400);
        } catch (e) {
            console.log('FUZZ FINDING: ' + e.message);
            if (!(e instanceof Finding))
                console.log(e.stack);
            return 1;
        }
        console.log('replay: no finding');
        return 0;
    }
    const pool = seedsOf(given.corpus);
    const started = Date.now();
    const deadline = started + given.seconds * 1000;
    let runs = 0;
    console.log('studio_text: seed ' + given.seed + ', ' + pool.length + ' seeds, ' + given.seconds + ' s');
    try {
        while (Date.now() < deadline) {
            const batch = [];
            while (batch.length < 300) {
                let text = r.chance(0.15) ? freshText(r) : r.pick(pool);
                for (let n = 1 + r.below(4); n > 0; --n)
                    text = mutate(r, text);
                if (text.length > 4096)
                    text = text.slice(0, 4096);
                batch.push(text);
                if (r.chance(0.02))
                    pool[pool.length < 2000 ? pool.length : r.below(pool.length)] = text;
            }
            runBatch(r, given.oracle, batch, 1);
            runs += batch.length;
        }
    } catch (e) {
        const seconds = Math.round((Date.now() - started) / 1000);
        console.log('FUZZ FINDING: ' + e.message);
        console.log('  text: ' + JSON.stringify(e.text));
        if (e.text !== undefined)
            console.log('  input kept in ' + keepFinding(given.findings, e.text, e.message, e instanceof Finding ? '' : e.stack));
        if (!(e instanceof Finding))
            console.log(e.stack);
        console.log('stat::number_of_executed_units: ' + runs);
        console.log('Done ' + runs + ' runs in ' + seconds + ' second(s)');
        return 1;
    }
    const seconds = Math.round((Date.now() - started) / 1000);
    console.log('studio_text: edits not checked: ' + skipped.refused + ' wrote a number the reader reads otherwise, ' +
        skipped.cut + ' made a row past the characters the reader keeps; ' + partedOtherwise +
        ' texts whose rows the studio and the reader part otherwise, where the studio edits nothing; ' + joinedEnds +
        ' text box edits that brought a lone CR and a lone LF together');
    console.log('stat::number_of_executed_units: ' + runs);
    console.log('Done ' + runs + ' runs in ' + seconds + ' second(s)');
    return 0;
}

process.exitCode = main();

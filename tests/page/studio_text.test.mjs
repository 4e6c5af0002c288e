// The studio's area-file text model under node's test runner: lines read as the area reader
// reads them, errors found at their line, edits that rewrite only the words they change,
// the exact bytes after a round trip, and undo.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { fileURLToPath } from 'node:url';
import * as T from '../../src/map/page/script/studio/studio_text.js';

const Here = path.dirname(fileURLToPath(import.meta.url));

const example = T.bytesToText(fs.readFileSync(path.join(Here, '..', '..', 'examples', 'level.zdf')));

function linesOf(...texts) {
    return T.splitLines(texts.join('\r\n'));
}

test('opening and saving gives the same bytes, whatever the line ends', () => {
    const files = [
        example, '', '\r\n', 'C (0,0,0) (1,1,1)', 'a\rb\nc\r\n\r\nd', '\x00\xff\t\r\n\x1a rest',
        T.bytesToText(new Uint8Array(256).map((_, i) => i)),
    ];
    for (const file of files) {
        assert.equal(T.joinLines(T.splitLines(file)), file);
        const lines = T.splitLines(file);
        assert.equal(T.joinLines(T.fromEditedText(lines, T.shownText(lines))), file);
        assert.deepEqual(T.textToBytes(file), new Uint8Array([...file].map((c) => c.charCodeAt(0))));
    }
});

test('the number reading rule decides which fields are numbers', () => {
    const cases = [
        ['12', 12], ['  -1.5', -1.5], ['.', 0], ['5.', 5], ['+.25', 0.25], ['1e38', 1e38], ['.1E39', 1e38],
        ['1e-39', 0], ['1E$A', 1e10], ['-0', 0],
        // The range ends at 2^127, for the value as a double and for the mantissa's digits;
        // the exponent is a whole number, its "$" form a signed 32-bit pattern.
        ['1.7014118346046e38', 1.7014118346046e38], ['1.7014118346047e38', null],
        ['17014118346046923173168730371588410572.7', 17014118346046923173168730371588410572.7],
        ['170141183460469231731687303715884105728e-1', null],
        ['1e$FFFFFFFF', 0.1], ['5e-$FFFFFFFE', 500], ['1e$000000002', 100], ['1e$FFFFFFC0', null],
        ['', null], ['-', null], ['12,5', null], ['1 ', null], ['1e39', null], ['2e38', null], ['1e64', null],
        ['1e', null], ['0x10', null], ['inf', null], ['1.2.3', null], ['- 1', null], ['1e$FF', null],
    ];
    for (const [text, value] of cases)
        assert.equal(T.readReal(text), value, JSON.stringify(text));
});

test('the example reads as lensmith reads it: four areas, three cameras', () => {
    const { areas, error } = T.readAreas(T.splitLines(example));
    assert.equal(error, null);
    assert.deepEqual(areas.map((a) => [a.number, a.kind]), [[5, 'box'], [6, 'box'], [10, 'sphere'], [14, 'box']]);
    assert.deepEqual(areas[0].stay, [8, 504, 120]);
    assert.deepEqual(areas[0].view, [200, 200, 24]);
    assert.deepEqual(areas[2].centre, [900, 260, 40]);
    assert.equal(areas[2].radius, 150);
    assert.deepEqual(areas[3].view, [T.Unset, T.Unset, T.Unset]);
    assert.deepEqual(areas[3].low, [-512, 0, -128]);
});

test('the reader\'s quirks: sorted corners, repeated fields and words, folded letters, leading blanks', () => {
    const { areas, error } = T.readAreas(linesOf(
        'cube (10,0,10) (0,10,0)', 'C (5)', 'p (1,2)', 'orb (1)(2,3) 5', '   c (0,0,0) (1,1,1) more', 'P (1,2,3) X (4,5,6)', 'C (0,0,0)'));
    assert.equal(error, null);
    assert.deepEqual(areas[0].low, [0, 0, 0]);
    assert.deepEqual(areas[0].high, [10, 10, 10]);
    assert.deepEqual(areas[1].high, [5, 5, 5]);
    assert.deepEqual(areas[2].stay, [1, 2, 2]);
    assert.deepEqual(areas[2].view, [T.Unset, T.Unset, T.Unset]);
    assert.deepEqual(areas[2].centre, [12, 3, 3]);
    assert.equal(areas[3].kind, 'box');
    assert.deepEqual(areas[4].view, [T.Unset, T.Unset, T.Unset]);
    assert.deepEqual(areas[4].low, [0, 0, 0]);
});

test('an error is found at its line and column, and said in plain words', () => {
    const cases = [
        [['# one', 'C (0, 0, 0) (1, 1, 1)'], 'Error: Number expected - ', 1, 6, /blanks after the commas: a point is one word/],
        [['C  (0,0,0) (1,1,1)'], 'Error: Number expected - ', 0, 3, /two blanks in a row/],
        [['P (1,2,3)', 'C (0,0,0) '], 'Error: Number expected - ', 1, 11, /blank at the end of the line/],
        [['O (0,0,0) (50)'], 'Error: Number expected - (50)', 0, 11, /without parentheses/],
        [['O (0,0,0) 12,5'], 'Error: Number expected - 12,5', 0, 11, /not a comma/],
        [['P (1,2,3) V'], 'Error: Number expected - V', 0, 11, /a word is missing/],
        [['C (1,x,3) (1,1,1)'], 'Error: Number expected - x', 0, 6, /\u201cx\u201d is not a number/],
        [['C (0,0,0) (1,1,1)', '', 'X (0,0,0)'], 'Error: Unknown instruction X at line 3', 2, 1, null],
        [['C (0,0,0) (1,1,1)', 'C (0,0,0)\n(1,1,1)'], 'Error: Line feed in line 2 of the area file (its lines must end in CR LF)', 1, 10, null],
    ];
    for (const [texts, message, index, column, why] of cases) {
        const lines = linesOf(...texts);
        const found = T.locateError(lines, message);
        assert.equal(found.index, index, texts.join(' | '));
        assert.equal(found.column, column, texts.join(' | '));
        if (why)
            assert.match(found.why, why);
        assert.equal(T.readAreas(lines).error.message, message.replace('Error: ', ''), texts.join(' | '));
    }
});

test('a view edit rewrites only the numbers it changes, in the word that holds them', () => {
    const cases = [
        // A corner of the top view: x and y change, z keeps its bytes.
        [['C (0,0,0.0) (256,512,128.000)'], (l) => T.setBox(l, 0, [undefined, undefined, undefined], [264, 520, undefined]), 'C (0,0,0.0) (264,520,128.000)'],
        // The corners are sorted per axis: the low x lives in the second word.
        [['c (10,0,10) (0,10,0)'], (l) => T.setBox(l, 0, [-8, undefined, undefined], [undefined, undefined, undefined]), 'c (10,0,10) (-8,10,0)'],
        // A box of a single point gets its second corner as a word of its own.
        [['C (0,0,0)'], (l) => T.setBox(l, 0, [undefined, undefined, undefined], [16, undefined, undefined]), 'C (0,0,0) (16,0,0)'],
        // A short triple is written out whole.
        [['C (5) (9,9,9)'], (l) => T.setBox(l, 0, [1, undefined, undefined], [undefined, undefined, undefined]), 'C (1,5,5) (9,9,9)'],
        // An unchanged value keeps its form, a changed one is written plainly.
        [['O (900,260,40) 150.0 note'], (l) => T.setSphere(l, 0, [900, 268.5, undefined], 150), 'O (900,268.5,40) 150.0 note'],
        [['O (900,260,40) 150'], (l) => T.setSphere(l, 0, undefined, 160.123), 'O (900,260,40) 160.12'],
        [['P (100,200,64) V (100,400,0)'], (l) => T.setStay(l, 0, [96, undefined, undefined], [undefined, 408, undefined]), 'P (96,200,64) V (100,408,0)'],
        [['P (-300,50,-20)'], (l) => T.setStay(l, 0, undefined, [0, 8, undefined]), 'P (-300,50,-20) V (0,8,-20)'],
    ];
    for (const [texts, edit, expected] of cases) {
        const before = linesOf(...texts, 'C (1,1,1) (2,2,2)', '');
        const after = edit(before);
        assert.equal(T.joinLines(after), expected + '\r\nC (1,1,1) (2,2,2)\r\n');
        assert.equal(T.readAreas(after).error, null);
    }
});

test('edits of lines the reader sees in part: a shared word, a line joined past the cut, the cut itself', () => {
    // The reader takes a sphere's radius from its centre's word again; moving the centre
    // gives the radius a word of its own.
    assert.equal(T.joinLines(T.setSphere(linesOf('O 150'), 0, [900, undefined, undefined], undefined)), 'O (900,150,150) 150');
    assert.equal(T.joinLines(T.setSphere(linesOf('O 150'), 0, undefined, 20)), 'O 150 20');

    // A line feed past the 255th character joins the next row to the reader's line without
    // an error: the line is read, and edited, at its first row.
    const joined = T.splitLines(' '.repeat(246) + 'P (1,2,3)\nx\r\nC (0,0,0) (1,1,1)');
    const read = T.readAreas(joined);
    assert.equal(read.error, null);
    assert.equal(read.rows[0].kind, 'stay');
    assert.equal(read.areas[0].stayIndex, 0);
    const moved = T.setStay(joined, 0, [5, undefined, undefined], undefined);
    assert.equal(T.joinLines(moved), ' '.repeat(246) + 'P (5,2,3)\nx\r\nC (0,0,0) (1,1,1)');
    assert.deepEqual(T.readAreas(moved).areas[0].stay, [5, 2, 3]);

    // A longer number in a line near the cut takes leading blanks, so the words stay in reach.
    const near = T.setBox(linesOf(' '.repeat(236) + 'C (0,0,0) (1,1,1)'), 0, [undefined, undefined, undefined], [1000.25, undefined, undefined]);
    assert.equal(T.joinLines(near), ' '.repeat(232) + 'C (0,0,0) (1000.25,1,1)');
    assert.deepEqual(T.readAreas(near).areas[0].high, [1000.25, 1, 1]);

    // A word cut by the reader is replaced whole, and one that a shorter line would show more
    // of leaves the edit undone rather than read otherwise.
    const cut = ' '.repeat(242) + 'C (1,2,3) (1324,5,6)';
    assert.deepEqual(T.readAreas(T.splitLines(cut)).areas[0].high, [13, 13, 13]);
    assert.equal(T.joinLines(T.setBox(T.splitLines(cut), 0, [undefined, undefined, undefined], [20, undefined, undefined])),
        ' '.repeat(235) + 'C (1,2,3) (20,13,13)');
    const hidden = linesOf(' '.repeat(240) + 'C (10,1,1) (1,2,3)');
    assert.deepEqual(T.readAreas(hidden).areas[0].high, [10, 2, 2]);
    assert.equal(T.setBox(hidden, 0, [undefined, undefined, undefined], [5, undefined, undefined]), hidden);

    // A row joined to the next by a line feed past the cut, made shorter, would bring the line
    // feed within the cut: the edit is not made.
    const joinedCut = T.splitLines(' '.repeat(233) + 'C (1,2,3) (4000000,5,6)\nx\r\n');
    assert.deepEqual(T.readAreas(joinedCut).areas[0].high, [4000000, 5, 6]);
    assert.equal(T.setBox(joinedCut, 0, [undefined, undefined, undefined], [7, undefined, undefined]), joinedCut);

    // Numbers from 10^21 on are written whole, without an exponent.
    assert.equal(T.numberText(1e30), '1000000000000000019884624838656');
    assert.equal(T.readReal(T.numberText(1e30)), 1e30);
});

test('dragging a corner of the example changes that one line and no other byte', () => {
    const lines = T.splitLines(example);
    const edited = T.setBox(lines, 4, [undefined, undefined, undefined], [272, 504, undefined]);
    const before = example.split('\r\n');
    const after = T.joinLines(edited).split('\r\n');
    assert.equal(after.length, before.length);
    assert.deepEqual(after.map((line, k) => line !== before[k]).flatMap((changed, k) => (changed ? [k] : [])), [4]);
    assert.equal(after[4], 'C (0,0,0) (272,504,128)');
});

test('adding, deleting, duplicating and moving lines keep every other line\'s bytes', () => {
    const lines = linesOf('# a', 'P (1,1,1)', 'C (0,0,0) (1,1,1)', '', 'O (5,5,5) 2', 'C (9,9,9) (8,8,8)');
    const moved = T.moveLine(lines, 5, true);
    assert.equal(moved.index, 4);
    assert.equal(T.joinLines(moved.lines), '# a\r\nP (1,1,1)\r\nC (0,0,0) (1,1,1)\r\n\r\nC (9,9,9) (8,8,8)\r\nO (5,5,5) 2');
    const up = T.moveLine(lines, 2, true);
    assert.equal(T.joinLines(up.lines), '# a\r\nC (0,0,0) (1,1,1)\r\nP (1,1,1)\r\n\r\nO (5,5,5) 2\r\nC (9,9,9) (8,8,8)');
    assert.equal(T.moveLine(lines, 5, false).lines, lines);
    assert.equal(T.joinLines(T.duplicateLine(lines, 5)), T.joinLines(lines) + '\r\nC (9,9,9) (8,8,8)\r\n');
    assert.equal(T.joinLines(T.deleteLine(lines, 3)), '# a\r\nP (1,1,1)\r\nC (0,0,0) (1,1,1)\r\nO (5,5,5) 2\r\nC (9,9,9) (8,8,8)');
    assert.equal(T.joinLines(T.deleteLine(lines, 5)), '# a\r\nP (1,1,1)\r\nC (0,0,0) (1,1,1)\r\n\r\nO (5,5,5) 2\r\n');
    assert.equal(T.joinLines(T.insertLines(lines, 2, ['P (0,0,0)'])), '# a\r\nP (1,1,1)\r\nP (0,0,0)\r\nC (0,0,0) (1,1,1)\r\n\r\nO (5,5,5) 2\r\nC (9,9,9) (8,8,8)');
    assert.equal(T.joinLines(T.insertLines(T.splitLines('C (1,1,1)\r\n'), 9, ['O (0,0,0) 1'])), 'C (1,1,1)\r\nO (0,0,0) 1\r\n');
});

test('a text edit keeps the line ends of the rows it leaves alone', () => {
    const file = 'a\rb\nc\r\nd';
    const lines = T.splitLines(file);
    const cases = [
        ['a\nB\nc\nd', 'a\rB\nc\r\nd'],
        ['a\nb\nc\nd\ne', 'a\rb\nc\r\nd\r\ne'],
        ['a\nb\nnew\nc\nd', 'a\rb\nnew\r\nc\r\nd'],
        ['a\nd', 'a\rd'],
        ['', ''],
    ];
    for (const [shown, bytes] of cases)
        assert.equal(T.joinLines(T.fromEditedText(lines, shown)), bytes, JSON.stringify(shown));
});

test('undo goes back through every edit to the bytes that were opened, and redo forward', () => {
    const history = T.newHistory({ text: example });
    let lines = T.splitLines(example);
    const states = [example];
    lines = T.setBox(lines, 4, [undefined, undefined, undefined], [264, undefined, undefined]);
    T.record(history, { text: T.joinLines(lines) });
    states.push(T.joinLines(lines));
    lines = T.deleteLine(lines, 9);
    T.record(history, { text: T.joinLines(lines) });
    states.push(T.joinLines(lines));
    assert.equal(T.undo(history).text, states[1]);
    assert.equal(T.undo(history).text, states[0]);
    assert.equal(T.undo(history), null);
    assert.equal(T.current(history).text, example);
    assert.equal(T.redo(history).text, states[1]);
    T.record(history, { text: 'other' });
    assert.equal(T.redo(history), null);
    assert.equal(T.undo(history).text, states[1]);
});

test('a console line shows its UTF-8 as characters and never a C1 control', () => {
    const cases = [
        ['Error: Unknown instruction X\xe2\x82\xac\xe2\x80\x99 at line 1', 'Error: Unknown instruction X\u20ac\u2019 at line 1'],
        ['File caf\xe9 \xa0\xff does not exist.', 'File caf\xe9 \xa0\xff does not exist.'],
        ['mixed \xe2\x82\xac and \xe9', 'mixed \xe2?\xac and \xe9'],
        ['Error: \xc2\x9b31m', 'Error: ?31m'],
    ];
    for (const [line, shown] of cases)
        assert.equal(T.consoleLineText(line), shown);
});

test('a console line shows its UTF-8 as characters and never a C1 control', () => {
    const cases = [
        ['Error: Unknown instruction X\xe2\x82\xac\xe2\x80\x99 at line 1', 'Error: Unknown instruction X\u20ac\u2019 at line 1'],
        ['File caf\xe9 \xa0\xff does not exist.', 'File caf\xe9 \xa0\xff does not exist.'],
        ['mixed \xe2\x82\xac and \xe9', 'mixed \xe2?\xac and \xe9'],
        ['Error: \xc2\x9b31m', 'Error: ?31m'],
    ];
    for (const [line, shown] of cases)
        assert.equal(T.consoleLineText(line), shown);
});

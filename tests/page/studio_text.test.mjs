// The studio's area-file text model under node's test runner: the exact bytes after a round
// trip, UTF-8 shown as UTF-8 and other bytes kept, edits that keep the bytes they leave, and
// undo.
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

test('adding, deleting, duplicating and moving lines keep every other line\'s bytes', () => {
    const lines = linesOf('# a', 'P (1,1,1)', 'C (0,0,0) (1,1,1)', '', 'O (5,5,5) 2', 'C (9,9,9) (8,8,8)');
    assert.equal(T.joinLines(T.moveLine(lines, 5, 4)), '# a\r\nP (1,1,1)\r\nC (0,0,0) (1,1,1)\r\n\r\nC (9,9,9) (8,8,8)\r\nO (5,5,5) 2');
    assert.equal(T.joinLines(T.moveLine(lines, 2, 1)), '# a\r\nC (0,0,0) (1,1,1)\r\nP (1,1,1)\r\n\r\nO (5,5,5) 2\r\nC (9,9,9) (8,8,8)');
    // Past the blank row between, both ways: the rows between move by one.
    assert.equal(T.joinLines(T.moveLine(lines, 2, 4)), '# a\r\nP (1,1,1)\r\n\r\nO (5,5,5) 2\r\nC (0,0,0) (1,1,1)\r\nC (9,9,9) (8,8,8)');
    assert.equal(T.joinLines(T.moveLine(lines, 4, 2)), '# a\r\nP (1,1,1)\r\nO (5,5,5) 2\r\nC (0,0,0) (1,1,1)\r\n\r\nC (9,9,9) (8,8,8)');
    assert.equal(T.joinLines(T.replaceInLine(lines, 2, [[3, 4, '-10'], [15, 16, '2.5']])), '# a\r\nP (1,1,1)\r\nC (-10,0,0) (1,1,2.5)\r\n\r\nO (5,5,5) 2\r\nC (9,9,9) (8,8,8)');
    assert.equal(T.joinLines(T.duplicateLine(lines, 5)), T.joinLines(lines) + '\r\nC (9,9,9) (8,8,8)\r\n');
    assert.equal(T.joinLines(T.deleteLine(lines, 3)), '# a\r\nP (1,1,1)\r\nC (0,0,0) (1,1,1)\r\nO (5,5,5) 2\r\nC (9,9,9) (8,8,8)');
    assert.equal(T.joinLines(T.deleteLine(lines, 5)), '# a\r\nP (1,1,1)\r\nC (0,0,0) (1,1,1)\r\n\r\nO (5,5,5) 2\r\n');
    assert.equal(T.joinLines(T.insertLines(lines, 2, ['P (0,0,0)'])), '# a\r\nP (1,1,1)\r\nP (0,0,0)\r\nC (0,0,0) (1,1,1)\r\n\r\nO (5,5,5) 2\r\nC (9,9,9) (8,8,8)');
    assert.equal(T.joinLines(T.insertLines(T.splitLines('C (1,1,1)\r\n'), 9, ['O (0,0,0) 1'])), 'C (1,1,1)\r\nO (0,0,0) 1\r\n');
});

test('UTF-8 shows as UTF-8, other bytes as a mark, and an edit beside them keeps their bytes', () => {
    // "é", "€", a four-byte character, a lone continuation byte, a cut sequence, an overlong
    // form and a surrogate's bytes.
    const file = '# caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \x80 \xe2\x82 \xc0\xaf \xed\xa0\x80 end\r\nC (0,0,0) (1,1,1)\r\n';
    const lines = T.splitLines(file);
    const shown = T.shownText(lines);
    const M = T.NotUtf8;
    assert.equal(shown, '# caf\u00e9 \u20ac \u{1f600} ' + M + ' ' + M + M + ' ' + M + M + ' ' + M + M + M + ' end\nC (0,0,0) (1,1,1)\n');
    assert.equal(T.joinLines(T.fromEditedText(lines, shown)), file);
    // Typed text is UTF-8; the marks and characters around it keep their bytes.
    const typed = T.fromEditedText(lines, shown.replace(' end', ' \u2192 \u20ac'));
    assert.equal(T.joinLines(typed), file.replace(' end', ' \xe2\x86\x92 \xe2\x82\xac'));
    const cut = T.fromEditedText(lines, shown.replace('\u{1f600} ', ''));
    assert.equal(T.joinLines(cut), file.replace('\xf0\x9f\x98\x80 ', ''));
    // A line typed between rows ends in CR LF; the rows around keep their ends.
    const lone = T.splitLines('a\rb\xff');
    assert.equal(T.joinLines(T.fromEditedText(lone, 'a\n\u00e9\nb' + M)), 'a\r\xc3\xa9\r\nb\xff');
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
    let lines = T.splitLines(example);
    const history = T.newHistory({ lines });
    const states = [example];
    const text = (state) => T.joinLines(state.lines);
    lines = T.replaceInLine(lines, 4, [[11, 14, '264']]);
    T.record(history, { lines });
    states.push(T.joinLines(lines));
    lines = T.deleteLine(lines, 9);
    T.record(history, { lines });
    states.push(T.joinLines(lines));
    lines = T.insertLines(lines, 2, ['# new', '# rows']);
    T.record(history, { lines });
    states.push(T.joinLines(lines));
    assert.equal(text(T.undo(history)), states[2]);
    assert.equal(text(T.undo(history)), states[1]);
    assert.equal(text(T.undo(history)), states[0]);
    assert.equal(T.undo(history), null);
    assert.equal(text(T.current(history)), example);
    assert.equal(text(T.redo(history)), states[1]);
    T.record(history, { lines: T.splitLines('other') });
    assert.equal(T.redo(history), null);
    assert.equal(text(T.undo(history)), states[1]);
    assert.equal(text(T.redo(history)), 'other');
});

test('a step of undo keeps the rows it changed, not the file', () => {
    let lines = T.splitLines(Array.from({ length: 100000 }, (_, k) => 'C (' + k + ',0,0) (1,1,1)').join('\r\n'));
    const history = T.newHistory({ lines });
    for (let k = 0; k < 50; ++k) {
        lines = T.replaceInLine(lines, 1000 * k, [[0, 1, 'O']]);
        T.record(history, { lines });
    }
    lines = T.deleteLine(lines, 7);
    T.record(history, { lines });
    for (const step of [...history.back])
        assert.ok(step.rows.length <= 1, step.rows.length + ' rows kept');
    for (let k = 0; k < 51; ++k)
        T.undo(history);
    assert.equal(T.joinLines(T.current(history).lines).slice(0, 16), 'C (0,0,0) (1,1,1');
    assert.equal(T.current(history).lines.length, 100000);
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

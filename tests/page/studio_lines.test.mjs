// The studio's lines under node's test runner: lensmith's console lines as the page shows
// them, cut and marked where they quote what is no text, and the steps of undo, whose typing
// joins within a word and a burst, and whose caret goes where the text changed.
import test from 'node:test';
import assert from 'node:assert/strict';

import { tidyLine, LongestShown } from '../../src/map/page/script/studio/studio_error_text.js';
import * as U from '../../src/map/page/script/studio/studio_undo.js';
import * as T from '../../src/map/page/script/studio/studio_text.js';

test('a line that quotes bytes that are no text shows each run as a count, and a long one is cut', () => {
    const long = 'Error: Unknown instruction ' + 'A'.repeat(400) + ' at line 1';
    const cases = [
        ['Error: Line feed in line 1 of the area file (its lines must end in CR LF)', 'Error: Line feed in line 1 of the area file (its lines must end in CR LF)'],
        ['Error: Unknown instruction X\u0000\u0001\u0002Y at line 3', 'Error: Unknown instruction X\u27e83 unprintable\u27e9Y at line 3'],
        ['tab\tstays, DEL\u007f and C1\u0085 go', 'tab\tstays, DEL\u27e81 unprintable\u27e9 and C1\u27e81 unprintable\u27e9 go'],
        ['caf\u00e9 and \u20ac stay', 'caf\u00e9 and \u20ac stay'],
        [long, long.slice(0, LongestShown) + '\u2026 \u27e8' + (long.length - LongestShown) + ' more characters\u27e9'],
    ];
    for (const [line, shown] of cases)
        assert.equal(tidyLine(line), shown);
});

test('typing joins the step before within a word and a burst; a new word, a line break, a pause or another kind of edit starts one', () => {
    const history = T.newHistory({ lines: T.splitLines('') });
    const typed = [['insert', 'x', 0], ['insert', 'y', 100], ['insert', ' ', 200], ['insert', 'a', 300], ['insert', 'b', 2000],
        ['delete', '', 2100], ['delete', '', 2200], ['insert', '\n', 2300], ['insert', 'c', 2400]];
    let text = '';
    for (const [kind, chars, at] of typed) {
        text = kind === 'delete' ? text.slice(0, -1) : text + chars;
        U.recordTyping(history, { lines: T.splitLines(text) }, kind, chars, at);
    }
    U.recordEdit(history, { lines: T.splitLines(text + '!') });
    const back = [];
    for (let step = U.undo(history); step; step = U.undo(history))
        back.push(T.joinLines(step.lines));
    assert.deepEqual(back, ['xy \nc', 'xy \n', 'xy ', 'xy ab', 'xy a', 'xy ', '']);
});

test('the caret goes to the end of what changed', () => {
    assert.deepEqual(U.changedPlace('abc def', 'abc XY def'), { start: 4, end: 7 });
    assert.deepEqual(U.changedPlace('abc XY def', 'abc def'), { start: 4, end: 4 });
    assert.deepEqual(U.changedPlace('same', 'same'), { start: 4, end: 4 });
    assert.deepEqual(U.changedPlace('', 'new'), { start: 0, end: 3 });
});

// The studio's error display: lensmith's error line of a run, shown tidied and placed at the
// area file's row and column it ended on, the line numbers beside the text with that row
// marked, and the word of the error selected in the text.
import { element } from '../shared/dom.js';
import * as T from './studio_text.js';
import * as textView from './studio_text_view.js';
import * as R from './studio_record.js';
import { tidyLine } from './studio_error_text.js';

const errorBox = element('div', { id: 'error', role: 'alert' });
const gutter = element('pre', { id: 'gutter' });
// The line numbers on show: for the rows of the text box's window, with the row marked in
// them; a cut that leaves all as they were leaves the line numbers alone.
const numbered = { rows: -1, row: null, start: -1, end: -1 };

// lensmith's error line in what the run wrote, or ''.
function errorLineOf(ran) {
    const consoleText = T.bytesToText(ran.console) + T.bytesToText(ran.errors);
    return consoleText.split('\r\n').find((line) => line.startsWith('Error: ') || line.startsWith('Runtime error ')) || '';
}

// The line numbers of count rows, with row (counted from 0) marked, or none when null.
function markLine(count, row) {
    if (row !== null && row >= count)
        row = null;
    const { start, end } = textView.range();
    if (numbered.rows === count && numbered.row === row && numbered.start === start && numbered.end === end)
        return;
    Object.assign(numbered, { rows: count, row, start, end });
    const numbers = (from, to) => {
        let text = '';
        for (let k = from; k < to; ++k)
            text += (k + 1) + '\n';
        return text;
    };
    if (row === null || row < start || row >= end) {
        gutter.replaceChildren(numbers(start, end));
        return;
    }
    gutter.replaceChildren(numbers(start, row),
        element('span', { class: 'error-line', 'data-line': String(row + 1) }, numbers(row, row + 1)),
        numbers(row + 1, end));
}

// The window of the text box moved: its rows get their numbers.
function renumber() {
    if (numbered.rows >= 0)
        markLine(numbered.rows, numbered.row);
}

// A run that ended in an error, with the record it wrote (or null): its line, at the row the
// reader ended on, in the text on show of count rows. Answers the error line.
function showRunError(ran, record, count) {
    const errorLine = errorLineOf(ran);
    const row = record && record.run.areaErrorRow > 0 ? record.run.areaErrorRow - 1 : null;
    // The row's last span is the word the reader failed on.
    const spans = row !== null ? R.spanCount(record.rows, row) : 0;
    const column = spans > 0 ? R.span(record.rows, row, spans - 1)[0] + 1 : 1;
    errorBox.replaceChildren(element('strong', {}, errorLine ? tidyLine(T.consoleLineText(errorLine)) : 'lensmap.wasm ended with status ' + ran.status),
        row !== null ? element('span', {}, ' \u2014 line ' + (row + 1) + ', column ' + column) : '');
    errorBox.dataset.line = row !== null ? String(row + 1) : '';
    markLine(count, row);
    if (row !== null && document.activeElement !== textView.textBox)
        textView.selectInRow(row, column - 1, null, false);
    return errorLine;
}

// A run without an error, over count rows.
function clearError(count) {
    errorBox.replaceChildren();
    errorBox.dataset.line = '';
    markLine(count, null);
}

// Why the studio cannot cut, shown as it opens.
function showCannotCut(why) {
    errorBox.replaceChildren(element('strong', {}, why));
}

export { errorBox, gutter, errorLineOf, markLine, renumber, showRunError, clearError, showCannotCut };

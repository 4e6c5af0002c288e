// The studio's error display: lensmith's error line of a run, shown tidied and placed at the
// area file's row and column it ended on, the line numbers beside the text with that row
// marked, and the word of the error selected in the text.
import { element } from '../shared/dom.js';
import * as T from './studio_text.js';
import * as R from './studio_record.js';
import { tidyLine } from './studio_error_text.js';

const errorBox = element('div', { id: 'error', role: 'alert' });
const gutter = element('pre', { id: 'gutter' });
// The line numbers made for this many rows, and the row marked in those on show: a cut that
// leaves both as they were leaves the line numbers alone, which at 100,000 rows the browser
// takes a quarter of a second to lay out again.
const numbered = { rows: -1, text: '', shownRows: -1, shownRow: null };

// lensmith's error line in what the run wrote, or ''.
function errorLineOf(ran) {
    const consoleText = T.bytesToText(ran.console) + T.bytesToText(ran.errors);
    return consoleText.split('\r\n').find((line) => line.startsWith('Error: ') || line.startsWith('Runtime error ')) || '';
}

// The line numbers of count rows, with row (counted from 0) marked, or none when null.
function markLine(count, row) {
    if (row !== null && row >= count)
        row = null;
    if (numbered.shownRows === count && numbered.shownRow === row)
        return;
    numbered.shownRows = count;
    numbered.shownRow = row;
    if (numbered.rows !== count) {
        numbered.rows = count;
        numbered.text = Array.from({ length: count }, (_, k) => String(k + 1)).join('\n') + '\n';
    }
    if (row === null) {
        gutter.replaceChildren(numbered.text);
        return;
    }
    const start = numbered.text.split('\n', row).join('\n').length + (row > 0 ? 1 : 0);
    const next = numbered.text.indexOf('\n', start) + 1;
    gutter.replaceChildren(numbered.text.slice(0, start),
        element('span', { class: 'error-line', 'data-line': String(row + 1) }, numbered.text.slice(start, next)),
        numbered.text.slice(next));
}

// A run that ended in an error, with the record it wrote (or null): its line, at the row the
// reader ended on, in the lines on show and their text box. Answers the error line.
function showRunError(ran, record, lines, textBox) {
    const errorLine = errorLineOf(ran);
    const row = record && record.run.areaErrorRow > 0 ? record.run.areaErrorRow - 1 : null;
    // The row's last span is the word the reader failed on.
    const spans = row !== null ? R.spanCount(record.rows, row) : 0;
    const column = spans > 0 ? R.span(record.rows, row, spans - 1)[0] + 1 : 1;
    errorBox.replaceChildren(element('strong', {}, errorLine ? tidyLine(T.consoleLineText(errorLine)) : 'lensmap.wasm ended with status ' + ran.status),
        row !== null ? element('span', {}, ' \u2014 line ' + (row + 1) + ', column ' + column) : '');
    errorBox.dataset.line = row !== null ? String(row + 1) : '';
    markLine(lines.length, row);
    if (row !== null && document.activeElement !== textBox)
        selectInText(lines, textBox, row, column);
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

function selectInText(lines, textBox, index, column) {
    if (index >= lines.length)
        return;
    let at = 0;
    for (let k = 0; k < index; ++k)
        at += T.shownBytes(lines[k].text).length + 1;
    textBox.setSelectionRange(at + column - 1, at + T.shownBytes(lines[index].text).length);
}

export { errorBox, gutter, errorLineOf, markLine, showRunError, clearError, showCannotCut };

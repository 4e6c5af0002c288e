// The area file's rows as the last run's record read them, with the text they were read
// from: whether they are those of the text on show, and the selected area.
import * as T from './studio_text.js';
import * as R from './studio_record.js';
import * as A from './studio_areas.js';

// lines: the text's rows as run; areaRows: the indices of its area rows.
const state = { rows: null, text: null, lines: null, areaRows: new Int32Array(0) };

// The rows of a run on text; lines are the text's rows, when they are those on show.
function takeRows(rows, text, lines) {
    state.rows = rows;
    state.text = text;
    state.lines = lines && text === T.joinLines(lines) && sameRows(rows, lines) ? lines : T.splitLines(text);
    state.areaRows = A.areaRows(rows);
}

// A file opened: no row is known until its first run.
function forgetRows() {
    state.rows = null;
}

function rows() {
    return state.rows;
}

function rowsLines() {
    return state.lines;
}

function areaRows() {
    return state.areaRows;
}

// Whether the rows are those of the lines on show, so that their spans are the lines' bytes:
// the same text, parted into the same rows. The studio parts its lines at every line end; the
// reader may part them otherwise (a line feed in what it does not keep of a long row), and
// an edit there would write another row's spans.
function rowsCurrent(lines) {
    return state.rows !== null && lines !== null && state.text === T.joinLines(lines) && sameRows(state.rows, lines);
}

// Whether each row the record read starts where the line of the same number does. The empty
// row read where the reader stopped, after the last P row, is the end and no line's.
const agreed = new WeakMap();

function sameRows(rows, lines) {
    if (agreed.has(lines) && agreed.get(lines).rows === rows)
        return agreed.get(lines).same;
    let same = true;
    let offset = 0;
    const length = T.joinLines(lines).length;
    for (let r = 0; r < rows.count && same; ++r) {
        const start = R.rowStart(rows, r);
        if (start === rows.end && R.spanCount(rows, r) === 0)
            break;
        same = start === (r < lines.length ? offset : length);
        if (r < lines.length)
            offset += lines[r].text.length + lines[r].end.length;
    }
    agreed.set(lines, { rows, same });
    return same;
}

// The area of row selected, or null when that row is no area.
function selectedArea(selected) {
    const rows = state.rows;
    if (selected < 0 || !rows || selected >= rows.count || !R.isArea(R.rowKind(rows, selected)))
        return null;
    return A.areaOf(rows, selected);
}

export { takeRows, forgetRows, rows, rowsLines, areaRows, rowsCurrent, selectedArea };

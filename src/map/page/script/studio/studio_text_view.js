// The area file's text on show: the text box holds a window of rows, those around what is in
// sight or selected, and the sheet it lies on is as tall as the whole file, so that opening,
// scrolling and every edit cost the rows on show, not the file. Places in the box are rows
// of the whole file and columns in them, and back.
import { element } from '../shared/dom.js';
import * as T from './studio_text.js';
import * as U from './studio_undo.js';

// The most rows the box holds, and how near the edge of the window the sight may come
// before the window moves to centre on it.
const WindowRows = 3000;
const Margin = 600;
// Every row is this tall, in the box and beside it, so that a row's place is its number.
const RowHeight = 17;
const Padding = 4;

const textBox = element('textarea', { id: 'area-text', spellcheck: 'false', wrap: 'off' });
const sheet = element('div', { id: 'text-sheet' });
const pane = element('div', { id: 'text-pane' }, sheet);
// lines: the whole file's rows as the box last showed them; [start, end) the window; away:
// the selection, as places of the file, while the window has moved off it.
const state = { lines: null, start: 0, end: 0, away: null, moved: () => {} };

// The pane with the line numbers beside the box; moved() is told each time the window moves.
function makePane(gutter, moved) {
    sheet.append(gutter, textBox);
    state.moved = moved;
    pane.addEventListener('scroll', () => {
        const [first, last] = inSight();
        if ((first < state.start + Margin && state.start > 0) || (last > state.end - Margin && state.end < state.lines.length))
            moveWindow(Math.max(0, Math.floor((first + last - WindowRows) / 2)));
    });
    // A key pressed in the box while the window is off the selection goes where the
    // selection is, as in any editor: the window comes back to it first.
    textBox.addEventListener('keydown', (event) => {
        if (state.away && !['Shift', 'Control', 'Alt', 'Meta'].includes(event.key))
            backToSelection();
    });
    textBox.addEventListener('pointerdown', () => { state.away = null; });
    return pane;
}

function backToSelection() {
    const { from, to } = state.away;
    if (to.row >= state.lines.length) {
        state.away = null;
        return;
    }
    moveWindow(from.row - WindowRows / 2);
    const top = Padding + from.row * RowHeight;
    if (top < pane.scrollTop || top + RowHeight > pane.scrollTop + pane.clientHeight)
        pane.scrollTop = Math.max(0, top - pane.clientHeight / 2);
}

// The rows from and to which the pane shows.
function inSight() {
    const first = Math.max(0, Math.floor((pane.scrollTop - Padding) / RowHeight));
    return [first, first + Math.ceil(pane.clientHeight / RowHeight) + 1];
}

function range() {
    return { start: state.start, end: state.end };
}

// The box's text for the window, and the places of box and numbers on the sheet.
function fillWindow() {
    const shown = state.lines.slice(state.start, state.end).map((line) => T.shownBytes(line.text));
    const longest = shown.reduce((most, text) => Math.max(most, text.length), 0);
    const scrollTop = pane.scrollTop;
    const scrollLeft = pane.scrollLeft;
    textBox.value = shown.join('\n');
    textBox.style.height = ((state.end - state.start) * RowHeight + 2 * Padding + RowHeight) + 'px';
    textBox.style.minWidth = 'calc(' + (longest + 2) + 'ch + ' + 2 * Padding + 'px)';
    sheetHeight();
    sheet.style.setProperty('--window-top', state.start * RowHeight + 'px');
    pane.scrollTop = scrollTop;
    pane.scrollLeft = scrollLeft;
    state.moved();
}

function sheetHeight() {
    sheet.style.height = (state.lines.length * RowHeight + 2 * Padding + RowHeight) + 'px';
}

// The window from row start on, the selection put back where it lies inside it, and else
// kept until the window comes back to it.
function moveWindow(start) {
    const focused = document.activeElement === textBox;
    const { from, to } = state.away || { from: placeOf(textBox.selectionStart), to: placeOf(textBox.selectionEnd) };
    state.start = Math.max(0, Math.min(start, state.lines.length - WindowRows));
    state.end = Math.min(state.lines.length, state.start + WindowRows);
    fillWindow();
    const inside = from.row >= state.start && to.row < state.end;
    state.away = inside ? null : { from, to };
    if (inside)
        setSelection(from, to, focused);
}

// A row and column of the file from an offset in the box.
function placeOf(at) {
    let row = state.start;
    let left = at;
    while (row < state.end - 1) {
        const length = T.shownBytes(state.lines[row].text).length;
        if (left <= length)
            break;
        left -= length + 1;
        row += 1;
    }
    return { row, column: left };
}

// The offset in the box of a row and column inside the window.
function offsetOf(place) {
    let at = 0;
    for (let row = state.start; row < place.row; ++row)
        at += T.shownBytes(state.lines[row].text).length + 1;
    return at + place.column;
}

function setSelection(from, to, focus) {
    state.away = null;
    const scrollTop = pane.scrollTop;
    if (focus)
        textBox.focus({ preventScroll: true });
    textBox.setSelectionRange(offsetOf(from), offsetOf(to));
    pane.scrollTop = scrollTop;
}

// The new rows on show. Where only row changed and the rows are as many as before, only that
// row is replaced in the box; where it is not in the window, the box stays as it was.
function show(lines, row) {
    const before = state.lines;
    state.lines = lines;
    if (row !== undefined && before && before.length === lines.length) {
        if (row < state.start || row >= state.end)
            return;
        const old = T.shownBytes(before[row].text);
        const at = offsetOf({ row, column: 0 });
        textBox.setRangeText(T.shownBytes(lines[row].text), at, at + old.length, 'preserve');
        return;
    }
    state.end = Math.min(lines.length, state.start + WindowRows);
    state.start = Math.max(0, Math.min(state.start, state.end - WindowRows));
    fillWindow();
}

// The whole file's rows once the box was typed in: the window's rows as the box now shows them.
function edited() {
    const before = state.lines;
    const inside = T.fromEditedText(before.slice(state.start, state.end), textBox.value);
    state.lines = before.slice(0, state.start).concat(inside, before.slice(state.end));
    state.end = state.start + inside.length;
    sheetHeight();
    return state.lines;
}

// The row in sight, the window moved to it first when it lies outside.
function reveal(row) {
    if (!state.lines || row < 0 || row >= state.lines.length)
        return;
    if (row < state.start || row >= state.end)
        moveWindow(row - WindowRows / 2);
    const top = Padding + row * RowHeight;
    if (top < pane.scrollTop || top + RowHeight > pane.scrollTop + pane.clientHeight)
        pane.scrollTop = Math.max(0, top - pane.clientHeight / 2);
}

// The columns from and to (the row's end when null) of a row selected, in sight.
function selectInRow(row, from, to, focus) {
    if (!state.lines || row >= state.lines.length)
        return;
    reveal(row);
    const length = T.shownBytes(state.lines[row].text).length;
    setSelection({ row, column: Math.min(from, length) }, { row, column: to === null ? length : Math.min(to, length) }, focus);
}

// The caret where before became after: at the end of what changed, in sight; focused when
// focus. Only the rows that differ are compared as text.
function caretAtChange(before, after, focus) {
    const { head: first, tail: back } = T.sharedEnds(before, after);
    const shown = (lines, to) => lines.slice(first, to).map((line) => T.shownBytes(line.text)).join('\n');
    const was = shown(before, before.length - back);
    const now = shown(after, after.length - back);
    let at = U.changedPlace(was, now).end;
    let row = Math.min(first, after.length - 1);
    if (first >= after.length)
        at = T.shownBytes(after[row].text).length;
    for (; row < after.length - 1; ++row) {
        const length = T.shownBytes(after[row].text).length;
        if (at <= length)
            break;
        at -= length + 1;
    }
    selectInRow(row, at, at, focus);
}

export { WindowRows, textBox, makePane, range, show, edited, reveal, selectInRow, caretAtChange };

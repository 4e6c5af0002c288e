// The areas as the run record gives them, for the list, the fields and the handles: each
// area row's kind, its numbers as written and as read, and the P row whose points it takes;
// and the edit of a number's span, which writes a new number into the bytes the reader took
// for it and leaves every other byte.
import * as R from './studio_record.js';
import * as T from './studio_text.js';

const Unset = 9457864;

// The spans of a row's numbers, by the slot of the value they give: a point's three numbers
// follow its word, so slot k of the point whose word is span w is span w + 1 + k.
const PointWords = { [R.RowKind.Stay]: [1, 6], [R.RowKind.Box]: [1, 5], [R.RowKind.Sphere]: [1] };

// The row indices of the area rows, in the file's order.
function areaRows(rows) {
    const found = [];
    for (let r = 0; r < rows.count; ++r)
        if (R.isArea(R.rowKind(rows, r)))
            found.push(r);
    return Int32Array.from(found);
}

// The area of row r, read from the record: what the views draw its handles from.
function areaOf(rows, r) {
    const kind = R.rowKind(rows, r);
    const values = R.rowValues(rows, r);
    const area = { index: r, number: r + 1, kind: kind === R.RowKind.Box ? 'box' : 'sphere', rows, stayIndex: R.stayRow(rows, r) };
    const stayValues = area.stayIndex >= 0 ? R.rowValues(rows, area.stayIndex) : [0, 0, 0, 0, 0, 0];
    area.stay = stayValues.slice(0, 3);
    area.view = stayValues.slice(3, 6);
    if (area.kind === 'box') {
        const [a, b] = [values.slice(0, 3), values.slice(3, 6)];
        area.words = [a, b];
        area.low = [0, 1, 2].map((k) => Math.min(a[k], b[k]));
        area.high = [0, 1, 2].map((k) => Math.max(a[k], b[k]));
        area.a = area.low;
        area.b = area.high;
    } else {
        area.centre = values.slice(0, 3);
        area.radius = values[3];
        area.a = area.centre;
        area.b = [area.radius, 0, 0];
    }
    return area;
}

function isSet(point) {
    return point && !point.some((v) => v === Unset);
}

// The bytes of a span of row r in the lines the record was made on.
function spanText(lines, rows, r, s) {
    const [from, to] = R.span(rows, r, s);
    return lines[r].text.slice(from, to);
}

// The numbers of row r as written, by slot: the P row's view slots empty without a view.
function numberTexts(lines, rows, r) {
    const words = PointWords[R.rowKind(rows, r)];
    const texts = [];
    for (const w of words)
        for (let k = 0; k < 3; ++k)
            texts.push(w + 1 + k < R.spanCount(rows, r) ? spanText(lines, rows, r, w + 1 + k) : '');
    if (R.rowKind(rows, r) === R.RowKind.Sphere)
        texts.push(spanText(lines, rows, r, 5));
    return texts;
}

// A dragged value as its shortest text (the run that follows reads it back, and the page
// says so where it reads as another value).
function draggedText(value) {
    return String(value);
}

function sameSpan(a, b) {
    return a[0] === b[0] && a[1] === b[1];
}

// Where a word ends in the row's text: a word the reader saw cut at its 255 characters runs
// on to the next blank.
function wordEnd(text, end) {
    while (end < text.length && text[end] !== ' ' && text[end] !== '\x1a')
        end += 1;
    return end;
}

// Row r with new numbers: texts holds the new text of each slot that changes (by slot,
// undefined where it stays). A number the reader read from its own bytes is replaced there;
// a point whose numbers share bytes (one missing takes the one before) is written out whole
// in parentheses, in a word of its own where the reader took its word a second time; a P
// row without a view point gets " V (x,y,z)" after its stay point, the stay's numbers where
// none is given.
function writeNumbers(lines, rows, r, given) {
    // In a row the reader cut, a new number moves the cut and changes what the reader takes
    // of the numbers after it: such a row is edited in the text alone.
    if (R.rowCut(rows, r))
        return lines;
    let texts = given;
    const kind = R.rowKind(rows, r);
    const text = lines[r].text;
    const count = R.spanCount(rows, r);
    const edits = [];
    const written = numberTexts(lines, rows, r);
    // A point (or a radius) the reader took from the word of a point that changes keeps its
    // numbers, in a word of its own after that word.
    const changes = PointWords[kind].map((w, p) => [0, 1, 2].some((k) => texts[3 * p + k] !== undefined));
    const takesChanged = (at) => PointWords[kind].some((v, q) => changes[q] && sameSpan(at, R.span(rows, r, v)));
    PointWords[kind].forEach((w, p) => {
        const slots = [0, 1, 2].map((k) => 3 * p + k);
        const keeps = !changes[p] && w > 1 && w + 3 < count && takesChanged(R.span(rows, r, w));
        if (!changes[p] && !keeps)
            return;
        const full = slots.map((slot, k) => (texts[slot] !== undefined ? texts[slot] : written[slot] || written[k]));
        if (w + 3 >= count) {
            // A P row without its view point.
            const stayEnd = wordEnd(text, R.span(rows, r, 1)[1]);
            edits.push([stayEnd, stayEnd, ' V (' + full.join(',') + ')']);
            return;
        }
        const word = R.span(rows, r, w);
        const numberSpans = [0, 1, 2].map((k) => R.span(rows, r, w + 1 + k));
        const repeatedWord = w > 1 && (sameSpan(word, R.span(rows, r, w - 1)) || sameSpan(word, R.span(rows, r, 1)));
        const shared = numberSpans.some((a, k) => numberSpans.some((b, j) => j !== k && sameSpan(a, b)));
        if (repeatedWord || keeps) {
            const end = wordEnd(text, word[1]);
            edits.push([end, end, ' (' + full.join(',') + ')']);
        } else if (shared) {
            edits.push([word[0], wordEnd(text, word[1]), '(' + full.join(',') + ')']);
        } else {
            slots.forEach((slot, k) => {
                if (texts[slot] !== undefined)
                    edits.push([numberSpans[k][0], numberSpans[k][1], texts[slot]]);
            });
        }
    });
    const radius = kind === R.RowKind.Sphere ? R.span(rows, r, 5) : null;
    if (radius && texts[3] === undefined && changes[0] && sameSpan(radius, R.span(rows, r, 1)))
        texts = Object.assign([], texts, { 3: written[3] });
    if (radius && texts[3] !== undefined) {
        if (sameSpan(radius, R.span(rows, r, 1))) {
            const end = wordEnd(text, radius[1]);
            edits.push([end, end, ' ' + texts[3]]);
        } else {
            edits.push([radius[0], wordEnd(text, radius[1]), texts[3]]);
        }
    }
    return T.replaceInLine(lines, r, edits);
}

// Row r with new values, by slot, written as dragged: the new lines, the row and its text,
// and the values the run is to read back.
function writeValues(lines, rows, r, values) {
    const edited = writeNumbers(lines, rows, r, values.map((v) => (v === undefined ? undefined : draggedText(v))));
    return { lines: edited, line: r, text: edited[r].text, expect: { row: r, values } };
}

export { Unset, areaRows, areaOf, isSet, numberTexts, writeNumbers, writeValues, draggedText };

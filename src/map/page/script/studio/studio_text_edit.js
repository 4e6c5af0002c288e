// The edits of the area file's text, which rewrite only the words they change and answer
// new lines only when the edited line reads back as the edit means it.
import { LineLimit, readReal, readLines } from './studio_text_read.js';

// A number as an edit writes it: whole where it is whole, else two decimals at most,
// never an exponent, so the reader reads it back.
function numberText(value) {
    const rounded = Math.round(value * 100) / 100;
    if (Object.is(rounded, -0) || rounded === 0)
        return '0';
    // From 10^21 on a double is whole, and toFixed would write an exponent.
    if (Math.abs(rounded) >= 1e21)
        return BigInt(rounded).toString();
    return rounded.toFixed(2).replace(/\.?0+$/, '');
}

// The point a triple reads after an edit gives it values: the changed numbers read as
// they are written.
function editedPoint(point, values) {
    return point.map((v, k) => (values && values[k] !== undefined && Math.abs(values[k] - v) > 1e-9 ? readReal(numberText(values[k])) : v));
}

function samePoint(a, b) {
    return a.every((v, k) => v === b[k]);
}

// Replaces the given coordinates of a triple in a line's text. A plain triple keeps the
// bytes of the numbers that stay; any other form is written out whole, in parentheses.
function setTriple(text, triple, values) {
    const changes = (k) => values[k] !== undefined && Math.abs(values[k] - triple.point[k]) > 1e-9;
    const numbers = triple.point.map((v, k) => (changes(k) ? numberText(values[k]) : null));
    if (!triple.word.repeat && numbers.every((n) => n === null))
        return text;
    if (triple.plain && !triple.word.repeat) {
        let out = text;
        for (let k = 2; k >= 0; --k) {
            const field = triple.fields[k];
            if (numbers[k] !== null && numbers[k] !== field.text)
                out = out.slice(0, field.at) + numbers[k] + out.slice(field.at + field.text.length);
        }
        return out;
    }
    const word = '(' + triple.fields.map((f, k) => (numbers[k] !== null ? numbers[k] : f.text)).join(',') + ')';
    return replaceWord(text, triple.word, word);
}

// Where a word ends in the line: a word the reader saw cut, at the line's 255th
// character, runs on to the next blank or Ctrl-Z.
function wordEnd(text, word) {
    let end = word.at + word.text.length;
    while (end < text.length && text[end] !== ' ' && text[end] !== '\x1a')
        end += 1;
    return end;
}

// A word is replaced whole, a cut one through its last byte. A word that the reader took
// a second time is not in the line twice: the new one goes after it, as a word of its own.
function replaceWord(text, word, replacement) {
    const end = wordEnd(text, word);
    if (word.repeat)
        return text.slice(0, end) + ' ' + replacement + text.slice(end);
    return text.slice(0, word.at) + replacement + text.slice(end);
}

function tripleText(point) {
    return '(' + point.map(numberText).join(',') + ')';
}

// The edits of the views. Each answers the new lines, with only the edited line changed;
// values holds numbers for the coordinates that change and leaves the others undefined.

function withLine(lines, index, text) {
    const copy = lines.slice();
    copy[index] = { text, end: lines[index].end };
    return copy;
}

// An edit answers the new lines only when the edited line reads back as the edit means
// it, else the lines as they were (so also when its first change already breaks the
// line: a row joined to the next by a line feed past the cut, made shorter, brings the
// line feed within it). The reader cuts a line at 255 characters: when a
// line runs past them, its words may shift across the cut, so the line is tried as well
// without as many of its leading blanks, which the reader passes over, as it is too long.
// A number beyond the Real range cannot be written at all.
function checkedEdit(lines, index, text, readsBack) {
    const tries = [text];
    if (text.length > LineLimit) {
        const leading = /^ */.exec(text)[0].length;
        if (leading > 0)
            tries.push(text.slice(Math.min(text.length - LineLimit, leading)));
    }
    for (const tried of tries) {
        const edited = withLine(lines, index, tried);
        const row = readLines(edited)[index];
        if (!row.error && readsBack(row))
            return edited;
    }
    return lines;
}

// A box's corner or face: low and high hold the new bounds (undefined where they stay).
// The reader sorts the corners per axis, so each bound is written into the word that
// holds it.
function setBox(lines, index, low, high) {
    const row = readLines(lines)[index];
    const a = row.a.point;
    const b = row.b.point;
    const forA = [undefined, undefined, undefined];
    const forB = [undefined, undefined, undefined];
    for (let k = 0; k < 3; ++k) {
        const aIsLow = a[k] <= b[k];
        if (low[k] !== undefined)
            (aIsLow ? forA : forB)[k] = low[k];
        if (high[k] !== undefined)
            (aIsLow ? forB : forA)[k] = high[k];
    }
    return setBoxWords(lines, index, forA, forB);
}

// A box's two corner words, as written: forA and forB hold the new coordinates of each.
function setBoxWords(lines, index, forA, forB) {
    const row = readLines(lines)[index];
    let text = lines[index].text;
    // The second word first: its place does not move when the first one changes length.
    text = setTriple(text, row.b, forB);
    const between = readLines(withLine(lines, index, text))[index];
    if (!between.a)
        return lines;
    text = setTriple(text, between.a, forA);
    const a = editedPoint(row.a.point, forA);
    const b = editedPoint(row.b.point, forB);
    return checkedEdit(lines, index, text, (read) => read.kind === 'box' && samePoint(read.a.point, a) && samePoint(read.b.point, b));
}

function setSphere(lines, index, centre, radius) {
    const row = readLines(lines)[index];
    let text = lines[index].text;
    if (radius !== undefined && Math.abs(Math.abs(radius) - row.radius.value) > 1e-9)
        text = replaceWord(text, row.radius.word, numberText(Math.abs(radius)));
    else if (centre && row.radius.word.repeat)
        // The reader took the radius from the centre's word again: it gets a word of its
        // own, its own bytes, so that the centre can change alone.
        text = replaceWord(text, row.radius.word, row.radius.word.text);
    if (centre) {
        const between = readLines(withLine(lines, index, text))[index];
        if (!between.a)
            return lines;
        text = setTriple(text, between.a, centre);
    }
    const wanted = editedPoint(row.a.point, centre);
    const wantedRadius = radius !== undefined && Math.abs(Math.abs(radius) - row.radius.value) > 1e-9 ? readReal(numberText(Math.abs(radius))) : row.radius.value;
    return checkedEdit(lines, index, text, (read) => read.kind === 'sphere' && samePoint(read.a.point, wanted) && read.radius.value === wantedRadius);
}

// A P line's stay or view point. A view point added to a line without one goes right
// after the stay point.
function setStay(lines, index, stay, view) {
    const row = readLines(lines)[index];
    let text = lines[index].text;
    let wantedView = row.view;
    if (view) {
        if (row.viewTriple) {
            text = setTriple(text, row.viewTriple, view);
            wantedView = editedPoint(row.view, view);
        } else {
            const full = [0, 1, 2].map((k) => (view[k] !== undefined ? view[k] : row.stay[k]));
            const after = wordEnd(text, row.stayTriple.word);
            text = text.slice(0, after) + ' V ' + tripleText(full) + text.slice(after);
            wantedView = full.map((v) => readReal(numberText(v)));
        }
    }
    if (stay) {
        const between = readLines(withLine(lines, index, text))[index];
        if (!between.stayTriple)
            return lines;
        text = setTriple(text, between.stayTriple, stay);
    }
    const wantedStay = editedPoint(row.stay, stay);
    return checkedEdit(lines, index, text, (read) => read.kind === 'stay' && samePoint(read.stay, wantedStay) && samePoint(read.view, wantedView));
}

// New lines end in CR LF. A line added at the very end of a file without a last line end
// gives the last line one.
// Lines inserted before the given row; at the end of the file, after its last line.
function insertLines(lines, index, texts) {
    const copy = lines.slice();
    const added = texts.map((text) => ({ text, end: '\r\n' }));
    const last = copy[copy.length - 1];
    if (index >= copy.length && last.text !== '') {
        copy[copy.length - 1] = { text: last.text, end: '\r\n' };
        copy.push(...added, { text: '', end: '' });
        return copy;
    }
    copy.splice(Math.min(index, copy.length - 1), 0, ...added);
    return copy;
}

// The last row of the file has no line end; deleting it leaves an empty one in its place.
function deleteLine(lines, index) {
    const copy = lines.slice();
    copy.splice(index, 1);
    if (index === lines.length - 1)
        copy.push({ text: '', end: '' });
    return copy;
}

function duplicateLine(lines, index) {
    return insertLines(lines, index + 1, [lines[index].text]);
}

// Moves a line past the next area or P line above or below it (comments and empty lines
// in between are passed over); answers the lines and the line's new index. The texts
// move, the line ends stay in their places, so the file ends as it did.
function moveLine(lines, index, up) {
    const rows = readLines(lines);
    const step = up ? -1 : 1;
    let other = index + step;
    while (other >= 0 && other < lines.length && !['box', 'sphere', 'stay'].includes(rows[other].kind))
        other += step;
    if (other < 0 || other >= lines.length)
        return { lines, index };
    const texts = lines.map((line) => line.text);
    const [moved] = texts.splice(index, 1);
    texts.splice(other, 0, moved);
    return { lines: lines.map((line, k) => ({ text: texts[k], end: line.end })), index: other };
}

// The text box shows the rows joined by line feeds. Its new text keeps the line ends of
// the rows it did not change; rows it changed or added end in CR LF, and the last row
// keeps the file's own ending.
function fromEditedText(lines, edited) {
    const texts = edited.split('\n');
    let head = 0;
    while (head < texts.length && head < lines.length && texts[head] === lines[head].text)
        head += 1;
    let tail = 0;
    while (tail < texts.length - head && tail < lines.length - head &&
        texts[texts.length - 1 - tail] === lines[lines.length - 1 - tail].text)
        tail += 1;
    const middle = texts.slice(head, texts.length - tail);
    const oldMiddle = lines.slice(head, lines.length - tail);
    const made = middle.map((text, k) => ({
        text,
        end: middle.length === oldMiddle.length ? oldMiddle[k].end : '\r\n',
    }));
    const result = lines.slice(0, head).concat(made, lines.slice(lines.length - tail));
    return result.map((line, k) => {
        const end = k === result.length - 1 ? '' : line.end || '\r\n';
        return end === line.end ? line : { text: line.text, end };
    });
}

function shownText(lines) {
    return lines.map((line) => line.text).join('\n');
}

export {
    numberText, tripleText, setBox, setBoxWords, setSphere, setStay, insertLines, deleteLine, duplicateLine,
    moveLine, fromEditedText, shownText,
};

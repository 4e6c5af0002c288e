// The studio's model of the area file's text: the exact bytes as rows with the line ends
// that closed them, shown as UTF-8, edited by replacing the bytes of a word's span or of
// what the text box changed, with the history of the edits for undo and redo. Which bytes
// are a word, a number or a row the reader takes is the run record's to say, never this.
// A row's text is a byte string: one character for each byte, codes 0 to 255, so every
// byte the user opened is the byte the user saves.
export { newHistory, record, replaceLast, undo, redo, current, canUndo, canRedo, sharedEnds } from './studio_history.js';

// Shown in the text box for each byte that is not part of a UTF-8 character.
const NotUtf8 = '\ufffd';

function bytesToText(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
}

const Ascii = new TextEncoder();

function textToBytes(text) {
    // Text of ASCII alone, as most area files are, is its own UTF-8, which the browser
    // writes many times faster than a loop.
    if (!/[^\x00-\x7f]/.test(text))
        return Ascii.encode(text);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i)
        bytes[i] = text.charCodeAt(i);
    return bytes;
}

// A console line of the module (one character a byte, as bytesToText gives them) as the
// page shows it: read as UTF-8 when it is that, else byte by byte as Latin-1. The module
// writes no C1 control, and reading a UTF-8 line as Latin-1 must not bring one back.
function consoleLineText(line) {
    let text = line;
    try {
        text = new TextDecoder('utf-8', { fatal: true }).decode(textToBytes(line));
    } catch (e) {
        // not UTF-8: Latin-1 it is
    }
    return text.replace(/[\u0080-\u009f]/g, '?');
}

// The file as rows, each with the line end that closed it: "\r\n", "\r", "\n" or "" for
// the last. A file that ends in a line end has an empty last row, so joining the rows gives
// the bytes back, and a text box that shows them one to a line shows every row.
function splitLines(text) {
    const lines = [];
    let start = 0;
    for (let i = 0; i < text.length; ++i) {
        const c = text.charCodeAt(i);
        if (c !== 13 && c !== 10)
            continue;
        const end = c === 13 && text.charCodeAt(i + 1) === 10 ? '\r\n' : text[i];
        lines.push({ text: text.slice(start, i), end });
        i += end.length - 1;
        start = i + 1;
    }
    lines.push({ text: text.slice(start), end: '' });
    return lines;
}

// Each list of rows is joined once: an edit makes a new list and leaves the old ones as they
// were, and the page asks for the text of the rows on show at every edit, run and hover.
const joined = new WeakMap();

function joinLines(lines) {
    if (!joined.has(lines))
        joined.set(lines, lines.map((line) => line.text + line.end).join(''));
    return joined.get(lines);
}

// A byte string shown as UTF-8: each character whole, each other byte as the mark.
// places, when given, gets for every shown code unit the byte it starts at, and the end.
function shownBytes(text, places) {
    if (!places && !/[\x80-\xff]/.test(text))
        return text;
    let shown = '';
    let i = 0;
    while (i < text.length) {
        const length = utf8Length(text, i);
        if (places)
            for (let k = 0; k < (length === 4 ? 2 : 1); ++k)
                places.push(i);
        if (length === 0) {
            shown += NotUtf8;
            i += 1;
        } else {
            shown += decodeUtf8(text, i, length);
            i += length;
        }
    }
    if (places)
        places.push(text.length);
    return shown;
}

// The length of the UTF-8 character at i: 1 to 4, or 0 where none begins.
function utf8Length(text, i) {
    const b = text.charCodeAt(i);
    if (b < 0x80)
        return 1;
    const length = b >= 0xc2 && b <= 0xdf ? 2 : b >= 0xe0 && b <= 0xef ? 3 : b >= 0xf0 && b <= 0xf4 ? 4 : 0;
    if (length === 0 || i + length > text.length)
        return 0;
    for (let k = 1; k < length; ++k)
        if ((text.charCodeAt(i + k) & 0xc0) !== 0x80)
            return 0;
    const second = text.charCodeAt(i + 1);
    // No overlong form, no surrogate, nothing past U+10FFFF.
    if ((b === 0xe0 && second < 0xa0) || (b === 0xed && second > 0x9f) || (b === 0xf0 && second < 0x90) || (b === 0xf4 && second > 0x8f))
        return 0;
    return length;
}

function decodeUtf8(text, i, length) {
    if (length === 1)
        return text[i];
    let code = text.charCodeAt(i) & (0x7f >> length);
    for (let k = 1; k < length; ++k)
        code = (code << 6) | (text.charCodeAt(i + k) & 0x3f);
    return String.fromCodePoint(code);
}

// Typed text as bytes of UTF-8, in a byte string.
function typedBytes(typed) {
    return bytesToText(new TextEncoder().encode(typed));
}

// The text box shows the rows joined by line feeds.
function shownText(lines) {
    return lines.map((line) => shownBytes(line.text)).join('\n');
}

// The text box's new text: the part it changed, between the longest unchanged start and end,
// replaces the bytes it showed; those around it stay as they were, so bytes that are not
// UTF-8 and the line ends of the rows it left are kept. Typed text is UTF-8, and a line
// break typed ends its row in CR LF.
function fromEditedText(lines, edited) {
    const texts = edited.split('\n');
    let head = 0;
    while (head < texts.length - 1 && head < lines.length - 1 && texts[head] === shownBytes(lines[head].text))
        head += 1;
    let tail = 0;
    while (tail < texts.length - head - 1 && tail < lines.length - head - 1 &&
        texts[texts.length - 1 - tail] === shownBytes(lines[lines.length - 1 - tail].text))
        tail += 1;
    const old = lines.slice(head, lines.length - tail);
    // The rows it showed, as it showed them, and for each code unit the byte it stands for.
    let oldBytes = '';
    let oldShown = '';
    const places = [];
    old.forEach((line, k) => {
        const own = [];
        oldShown += shownBytes(line.text, own);
        own.pop();
        places.push(...own.map((at) => oldBytes.length + at));
        oldBytes += line.text;
        if (k + 1 < old.length) {
            places.push(oldBytes.length);
            oldShown += '\n';
            oldBytes += line.end;
        }
    });
    places.push(oldBytes.length);
    const newShown = texts.slice(head, texts.length - tail).join('\n');
    let front = 0;
    while (front < oldShown.length && front < newShown.length && oldShown[front] === newShown[front])
        front += 1;
    let back = 0;
    while (back < oldShown.length - front && back < newShown.length - front &&
        oldShown[oldShown.length - 1 - back] === newShown[newShown.length - 1 - back])
        back += 1;
    // A cut inside a character of two code units takes it whole.
    while (front > 0 && places[front] === places[front - 1])
        front -= 1;
    while (back > 0 && places[oldShown.length - back] === places[oldShown.length - back - 1])
        back -= 1;
    const typed = typedBytes(newShown.slice(front, newShown.length - back)).replace(/\n/g, '\r\n');
    const bytes = oldBytes.slice(0, places[front]) + typed + oldBytes.slice(places[oldShown.length - back]);
    const made = splitLines(bytes);
    made[made.length - 1].end = old.length ? old[old.length - 1].end : '';
    const result = lines.slice(0, head).concat(made, lines.slice(lines.length - tail));
    return result;
}

// A row with bytes replaced: edits are [from, to, text] within the row's text, apart.
function replaceInLine(lines, index, edits) {
    let text = lines[index].text;
    for (const [from, to, replacement] of edits.slice().sort((a, b) => b[0] - a[0]))
        text = text.slice(0, from) + replacement + text.slice(to);
    const copy = lines.slice();
    copy[index] = { text, end: lines[index].end };
    return copy;
}

// New rows end in CR LF. Rows added at the very end of a file without a last line end give
// the last row one. Rows are inserted before the given row; at the end, after the last.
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

// Rows that are those of their own text: where an edit brought a row that ends in a lone CR
// right before an empty one that ends in a lone LF, the two are one CR LF in the text, and
// the rows are the text's again.
function rowsOfText(lines) {
    for (let k = 0; k + 1 < lines.length; ++k)
        if (lines[k].end === '\r' && lines[k + 1].text === '' && lines[k + 1].end === '\n')
            return splitLines(joinLines(lines));
    return lines;
}

// The last row of the file has no line end; deleting it leaves an empty one in its place.
function deleteLine(lines, index) {
    const copy = lines.slice();
    copy.splice(index, 1);
    if (index === lines.length - 1)
        copy.push({ text: '', end: '' });
    return rowsOfText(copy);
}

function duplicateLine(lines, index) {
    return insertLines(lines, index + 1, [lines[index].text]);
}

// Moves a row to the place of another (the next area or P row above or below it, which the
// record names); the texts move, the line ends stay in their places, so the file ends as it
// did.
function moveLine(lines, index, other) {
    const [low, high] = [Math.min(index, other), Math.max(index, other)];
    const texts = lines.slice(low, high + 1).map((line) => line.text);
    if (index < other)
        texts.push(texts.shift());
    else
        texts.unshift(texts.pop());
    const copy = lines.slice();
    for (let k = low; k <= high; ++k)
        copy[k] = { text: texts[k - low], end: lines[k].end };
    return rowsOfText(copy);
}

export {
    NotUtf8, bytesToText, textToBytes, consoleLineText, splitLines, joinLines, shownBytes, shownText, typedBytes, fromEditedText,
    replaceInLine, insertLines, deleteLine, rowsOfText, duplicateLine, moveLine,
};

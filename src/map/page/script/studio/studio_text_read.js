// The area file's text as lensmith's area reader reads it: the exact bytes as lines, each
// line read as the reader reads it (to draw the areas, to find the line an error comes from
// and to know which bytes an edit touches). The text is a byte string: one character for
// each byte, codes 0 to 255, so every byte the user opened is the byte the user saves.
const Unset = 9457864;
const LineLimit = 255;

// Bytes to a byte string and back.
function bytesToText(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
}

function textToBytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i)
        bytes[i] = text.charCodeAt(i) & 0xff;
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

// The file as lines, each with the line end that closed it: "\r\n", "\r", "\n" or "" for
// the last. A file that ends in a line end has an empty last line, so joining the lines
// gives the bytes back, and a text box that shows them one to a row shows every row.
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

function joinLines(lines) {
    return lines.map((line) => line.text + line.end).join('');
}

// The Real reading rule: whether a text reads as a number, and its value. A Real is a
// double below 2^127 in magnitude; the mantissa's digits, as a whole number, must be
// below it too, compared digit by digit, since a double would round the long ones.
const NumberForm = /^ *([+-]?)([0-9]+(?:\.[0-9]*)?|\.[0-9]*)(?:[Ee]([+-]?)(?:([0-9]+)|\$([0-9A-Fa-f]+)))?$/;
const RangeLimit = 2 ** 127;
const RangeLimitDigits = '170141183460469231731687303715884105728';

function beyondRange(digits) {
    const significant = digits.replace(/^0+/, '');
    return significant.length !== RangeLimitDigits.length ? significant.length > RangeLimitDigits.length : significant >= RangeLimitDigits;
}

// The exponent is a whole number: its "$" form is a 32-bit pattern read with a sign, so
// $FFFFFFFF is -1, and a "-" before it negates the pattern.
function exponentOf(sign, decimal, hexadecimal) {
    if (decimal !== undefined) {
        const value = Number(decimal);
        return sign === '-' ? -value : value;
    }
    const significant = hexadecimal.replace(/^0+/, '');
    if (significant.length > 8)
        return null;
    let pattern = significant === '' ? 0 : parseInt(significant, 16);
    if (sign === '-')
        pattern = (0 - pattern) >>> 0;
    return pattern | 0;
}

function readReal(text) {
    const form = NumberForm.exec(text);
    if (!form)
        return null;
    let exponent = 0;
    if (form[4] !== undefined || form[5] !== undefined) {
        exponent = exponentOf(form[3], form[4], form[5]);
        if (exponent === null || !(Math.abs(exponent) <= 63))
            return null;
    }
    const [whole, fraction = ''] = form[2].split('.');
    const digits = whole + fraction;
    const scale = exponent - fraction.length;
    if (beyondRange(digits) || scale < -74 || scale > 38)
        return null;
    const value = /[1-9]/.test(digits) ? Number(digits + 'e' + scale) : 0;
    if (value >= RangeLimit)
        return null;
    if (value < 2 ** -128)
        return 0;
    return form[1] === '-' && value !== 0 ? -value : value;
}

// A word of a line, where it stands: the reader takes words from the front, and when no
// blank is left it takes the last word again, so two words may be the same bytes.
function wordsOf(text, from) {
    const words = [];
    let at = from;
    let rest = text.slice(from);
    return {
        next() {
            const blank = rest.indexOf(' ');
            const word = { text: blank < 0 ? rest : rest.slice(0, blank), at, repeat: blank < 0 && words.length > 0 && words[words.length - 1].last };
            word.last = blank < 0;
            if (blank >= 0) {
                rest = rest.slice(blank + 1);
                at += blank + 1;
            }
            words.push(word);
            return word;
        },
    };
}

// A triple word: parentheses dropped wherever they stand, three fields cut at commas,
// the last field taken again when the commas run out. Each field knows where its text
// stands in the word, so an edit can replace one number and leave the others' bytes.
function readTriple(word) {
    let bare = '';
    const places = [];
    for (let i = 0; i < word.text.length; ++i)
        if (word.text[i] !== '(' && word.text[i] !== ')') {
            bare += word.text[i];
            places.push(word.at + i);
        }
    const fields = [];
    let rest = bare;
    let restAt = 0;
    for (let axis = 0; axis < 3; ++axis) {
        const comma = rest.indexOf(',');
        const text = comma < 0 ? rest : rest.slice(0, comma);
        const value = readReal(text);
        fields.push({ text, value, at: text === '' ? null : places[restAt] });
        if (value === null)
            return { fields, failed: fields[axis] };
        if (comma >= 0) {
            rest = rest.slice(comma + 1);
            restAt += comma + 1;
        }
    }
    return { fields, point: fields.map((f) => f.value), failed: null, plain: /^\([^(),]*,[^(),]*,[^(),]*\)$/.test(word.text) };
}

// Each line of the file as the reader sees it. A reader's line ends only at a carriage
// return, so rows that end in a line feed alone belong to one reader line with the rows
// after them, read at the first of them; Ctrl-Z ends what the reader reads. The pending
// points run from each P line to the area lines after it, starting at (0, 0, 0).
function readLines(lines) {
    const rows = [];
    let number = 0;
    let stay = [0, 0, 0];
    let view = [0, 0, 0];
    let stayRow = -1;
    let ended = false;
    let first = null;
    for (let i = 0; i < lines.length; ++i) {
        const line = lines[i];
        if (ended) {
            rows.push({ kind: 'unread', number });
            continue;
        }
        if (first === null) {
            first = i;
            number += 1;
        }
        const stop = line.text.indexOf('\x1a');
        if (stop >= 0)
            ended = true;
        if (line.end === '\n' && !ended) {
            rows.push({ kind: 'joined', number });
            continue;
        }
        // The reader's line: the rows from the first to this one. Its reading stands at
        // its first row, which holds all the words it reads (a line feed before the cut
        // at 255 characters is an error), so that an edit of its words edits that row.
        const row = readRow(lines, first, i, stop, number, stay, view, stayRow);
        if (row.kind === 'stay' && !row.error) {
            stay = row.stay;
            view = row.view;
            stayRow = first;
        }
        rows.push(null);
        rows[first] = row;
        for (let k = first + 1; k <= i; ++k)
            rows[k] = { kind: 'joined', number, error: row.error };
        first = null;
    }
    return rows;
}

function readRow(lines, first, last, stop, number, stay, view, stayRow) {
    let text = lines.slice(first, last + 1).map((l, k) => l.text + (first + k < last ? l.end : '')).join('');
    if (stop >= 0)
        text = text.slice(0, text.length - (lines[last].text.length - stop));
    text = text.slice(0, LineLimit);
    const row = { kind: 'comment', number, error: null };
    if (text.indexOf('\n') >= 0) {
        row.error = { message: 'Line feed in line ' + number + ' of the area file (its lines must end in CR LF)', column: text.indexOf('\n') + 1 };
        return row;
    }
    let from = 0;
    while (text[from] === ' ')
        from += 1;
    if (from === text.length)
        return row;
    const words = wordsOf(text, from);
    const firstWord = words.next();
    const letter = firstWord.text[0].toUpperCase();
    // The column of a failed number: its first character, or for an empty one the place
    // where it is missing.
    const fail = (field, at, word, why) => {
        const column = at !== null && at !== undefined ? at : word.at + word.text.length;
        row.error = { message: 'Number expected - ' + field, column: column + 1, why };
        return row;
    };
    const triple = () => {
        const word = words.next();
        const read = readTriple(word);
        if (read.failed) {
            fail(read.failed.text, read.failed.at, word, whyNotNumber(text, word, read.failed.text));
            return null;
        }
        return { word, ...read };
    };
    if (letter === 'P') {
        row.kind = 'stay';
        const stayTriple = triple();
        if (!stayTriple)
            return row;
        const vWord = words.next();
        row.stayTriple = stayTriple;
        row.stay = stayTriple.point;
        if (/^[Vv]/.test(vWord.text)) {
            const viewTriple = triple();
            if (!viewTriple)
                return row;
            row.viewTriple = viewTriple;
            row.view = viewTriple.point;
        } else {
            row.view = [Unset, Unset, Unset];
        }
        return row;
    }
    if (letter === 'C' || letter === 'O') {
        row.kind = letter === 'C' ? 'box' : 'sphere';
        row.stay = stay;
        row.view = view;
        row.stayRow = stayRow;
        const a = triple();
        if (!a)
            return row;
        row.a = a;
        if (letter === 'C') {
            const b = triple();
            if (!b)
                return row;
            row.b = b;
            return row;
        }
        const word = words.next();
        const radius = readReal(word.text);
        if (radius === null)
            return fail(word.text, word.text === '' ? null : word.at, word, whyNotNumber(text, word, word.text, true));
        row.radius = { word, value: radius };
        return row;
    }
    if (letter !== '#')
        row.error = { message: 'Unknown instruction ' + firstWord.text + ' at line ' + number, column: from + 1, why: null };
    return row;
}

// Why a field that should be a number is none, in plain words.
function whyNotNumber(text, word, field, radius) {
    if (word.repeat)
        return 'a word is missing: the line ends before it';
    if (word.text === '' && word.at === text.length)
        return text.endsWith(' ') ? 'a blank at the end of the line leaves an empty word where a number should be' : 'a number is missing at the end of the line';
    if (word.text === '')
        return 'two blanks in a row make an empty word: words are parted by one blank';
    if (/^\([^)]*,$/.test(word.text) || (field === '' && text.slice(word.at + word.text.length, word.at + word.text.length + 1) === ' ' && word.text.endsWith(',')))
        return 'blanks after the commas: a point is one word, such as (0,0,0)';
    if (field === '')
        return 'an empty number between two commas, or a point with too few numbers';
    if (radius && /^\(.*\)$/.test(field))
        return 'the radius is a plain number, without parentheses';
    if (radius && /,/.test(field))
        return 'a radius is one number; numbers take a point, not a comma';
    if (/^[+-]?[0-9.]+ +$/.test(field))
        return 'a blank after the number';
    return '\u201c' + field + '\u201d is not a number';
}

// The area file's areas and cameras, for the views; each area knows its line.
function readAreas(lines) {
    const rows = readLines(lines);
    const areas = [];
    let error = null;
    rows.forEach((row, index) => {
        if (row.error && !error)
            error = { index, ...row.error };
        if (error || (row.kind !== 'box' && row.kind !== 'sphere'))
            return;
        const area = { index, number: row.number, kind: row.kind, stay: row.stay, view: row.view, stayIndex: row.stayRow };
        if (row.kind === 'box') {
            const [a, b] = [row.a.point, row.b.point];
            area.words = [a, b];
            area.low = [0, 1, 2].map((k) => Math.min(a[k], b[k]));
            area.high = [0, 1, 2].map((k) => Math.max(a[k], b[k]));
        } else {
            area.centre = row.a.point;
            area.radius = row.radius.value;
        }
        // The shape as the page's data holds it, for the shape table.
        area.a = row.kind === 'box' ? area.low : area.centre;
        area.b = row.kind === 'box' ? area.high : [area.radius, 0, 0];
        areas.push(area);
    });
    return { rows, areas, error };
}

// The row and column of lensmith's error message: the reader's line it names, else the
// first line the reader fails on, which is where the run stopped.
function locateError(lines, message) {
    const rows = readLines(lines);
    const named = /(?:at line|Line feed in line) ([0-9]+)/.exec(message);
    for (let index = 0; index < rows.length; ++index) {
        const row = rows[index];
        if (named ? row.number === Number(named[1]) : row.error)
            return { index, column: row.error ? row.error.column : 1, why: row.error ? row.error.why : null };
    }
    return null;
}

export { Unset, LineLimit, bytesToText, textToBytes, consoleLineText, splitLines, joinLines, readReal, readLines, readAreas, locateError };

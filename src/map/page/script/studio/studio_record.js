// The record lensmap's record run writes for the studio, read in place: how the run went and
// what its switches meant, the page's data for the new film with its areas and cameras from
// their table, and the area file's rows as the reader read them, viewed over the record's
// own bytes (docs/design.md, "The record run").
import { readPageData } from '../shared/data_format.js';
import { readPlaces } from './studio_places.js';

const Marker = 'LensmapRunRecord';
const Version = 3;
const RowBytes = 40;
const RowsAt = 16;
const NoValues = 0xffffffff;
// The kinds of the rows, as the record numbers them.
const RowKind = { Empty: 0, Comment: 1, Stay: 2, Box: 3, Sphere: 4, Unknown: 5, LineFeed: 6 };
const RowCut = 1;
const RowFailed = 2;

function u32(bytes, at) {
    return (bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24) >>> 0;
}

function part(bytes, k) {
    const at = u32(bytes, 32 + 8 * k);
    return bytes.subarray(at, at + u32(bytes, 36 + 8 * k));
}

// The rows of the area file: count, where the reader stopped, and views of the table.
function readRows(table) {
    const count = u32(table, 0);
    const valueCount = u32(table, 4);
    const valuesAt = RowsAt + RowBytes * count + ((8 - (RowsAt + RowBytes * count) % 8) % 8);
    return {
        count, end: u32(table, 8), incomplete: (u32(table, 12) & 1) !== 0,
        words: new Uint32Array(table.buffer, table.byteOffset + RowsAt, (RowBytes / 4) * count),
        bytes: table.subarray(RowsAt, RowsAt + RowBytes * count),
        values: new Float64Array(table.buffer, table.byteOffset + valuesAt, valueCount),
    };
}

// The record's bytes: a Uint8Array whose byteOffset is a multiple of 8, as the host gives it.
function readRecord(bytes) {
    const marker = String.fromCharCode(...bytes.subarray(0, 16));
    if (marker !== Marker || u32(bytes, 16) !== Version)
        throw new Error('the module wrote no run record of version ' + Version);
    const decoder = new TextDecoder();
    const run = JSON.parse(decoder.decode(part(bytes, 0)));
    const page = part(bytes, 1);
    return {
        status: u32(bytes, 20), run,
        data: page.length ? Object.assign(readPageData(JSON.parse(decoder.decode(page))), readPlaces(part(bytes, 3))) : null,
        rows: readRows(part(bytes, 2)),
    };
}

// Row r of the file, counted from 0.
function rowStart(rows, r) {
    return rows.words[r * 10];
}

function rowContentEnd(rows, r) {
    return rows.words[r * 10 + 1];
}

function rowKind(rows, r) {
    return rows.bytes[r * RowBytes + 12];
}

// The row runs past the characters the reader keeps: what it reads of it depends on where
// the cut falls.
function rowCut(rows, r) {
    return (rows.bytes[r * RowBytes + 13] & RowCut) !== 0;
}

function rowFailed(rows, r) {
    return (rows.bytes[r * RowBytes + 13] & RowFailed) !== 0;
}

function spanCount(rows, r) {
    return rows.bytes[r * RowBytes + 14];
}

// Span s of row r, as two offsets from the row's start.
function span(rows, r, s) {
    const at = r * RowBytes + 16 + 2 * s;
    return [rows.bytes[at], rows.bytes[at + 1]];
}

// The row's six values, or null for a row without them.
function rowValues(rows, r) {
    const first = rows.words[r * 10 + 2];
    return first === NoValues ? null : Array.from(rows.values.subarray(first, first + 6));
}

// The P row whose points an area row takes, counted from 0; -1 for none.
function stayRow(rows, r) {
    return rows.words[r * 10 + 9] - 1;
}

function isArea(kind) {
    return kind === RowKind.Box || kind === RowKind.Sphere;
}

export { readRecord, rowStart, rowContentEnd, rowKind, rowCut, rowFailed, spanCount, span, rowValues, stayRow, isArea, RowKind };

// The areas and cameras of the page's data, read from the record's table of them into the
// form the views draw from: the values the page's JSON gives, without a text between
// (docs/design.md, "The record's bytes", part 3).
const HeaderBytes = 24;
const AreaBytes = 88;
const CameraBytes = 56;
const Kinds = ['none', 'box', 'sphere'];

// A camera's colour as the page's data writes it; the palette has few.
const colourTexts = new Map();

function colourText(colour) {
    if (!colourTexts.has(colour))
        colourTexts.set(colour, '#' + colour.toString(16).padStart(6, '0'));
    return colourTexts.get(colour);
}

function padded(size) {
    return size + ((8 - (size % 8)) % 8);
}

// table: the part's bytes, a Uint8Array at a multiple of 8 in its buffer, viewed in place.
function readPlaces(table) {
    const words = new Uint32Array(table.buffer, table.byteOffset, table.byteLength >> 2);
    const reals = new Float64Array(table.buffer, table.byteOffset, table.byteLength >> 3);
    const point = (at) => [reals[at], reals[at + 1], reals[at + 2]];
    const [areaCount, cameraCount, viewCount, lineCount] = [words[0], words[1], words[2], words[3]];
    const camerasAt = HeaderBytes + areaCount * AreaBytes;
    const viewsAt = camerasAt + cameraCount * CameraBytes;
    const linesAt = viewsAt + viewCount * 24;
    const labelsAt = padded(linesAt + lineCount * 4);
    const areas = new Array(areaCount);
    for (let k = 0, at = HeaderBytes; k < areaCount; ++k, at += AreaBytes) {
        const real = (at + 16) >> 3;
        areas[k] = {
            line: words[at >> 2], kind: Kinds[table[at + 8]], a: point(real), b: point(real + 3), camera: words[(at >> 2) + 1] | 0,
            view: table[at + 10] ? point(real + 6) : null, entered: table[at + 9] === 1,
        };
    }
    const cameras = new Array(cameraCount);
    const [viewsReal, linesWord] = [viewsAt >> 3, linesAt >> 2];
    for (let k = 0, at = camerasAt; k < cameraCount; ++k, at += CameraBytes) {
        const w = (at + 24) >> 2;
        const [firstView, viewCount, firstLine, lineCount] = [words[w], words[w + 1], words[w + 2], words[w + 3]];
        const [colour, firstLabel, labelLength] = [words[w + 4], words[w + 5], words[w + 6]];
        const views = new Array(viewCount);
        for (let v = 0; v < viewCount; ++v)
            views[v] = point(viewsReal + 3 * (firstView + v));
        const lines = new Array(lineCount);
        for (let l = 0; l < lineCount; ++l)
            lines[l] = words[linesWord + firstLine + l];
        const from = labelsAt + firstLabel;
        cameras[k] = {
            stay: point(at >> 3), views, lines, colour: colourText(colour),
            label: labelLength ? String.fromCharCode(...table.subarray(from, from + labelLength)) : '',
        };
    }
    return { areas, cameras };
}

export { readPlaces };

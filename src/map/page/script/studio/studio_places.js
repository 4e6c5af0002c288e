// The areas and cameras of the page's data, read from the record's table of them into the
// form the views draw from: the values the page's JSON gives, without a text between
// (docs/design.md, "The record's bytes", part 3).
const HeaderBytes = 24;
const AreaBytes = 88;
const CameraBytes = 56;
const Kinds = ['none', 'box', 'sphere'];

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
    for (let k = 0, at = camerasAt; k < cameraCount; ++k, at += CameraBytes) {
        const w = (at + 24) >> 2;
        const [firstView, views, firstLine, lines, colour, firstLabel, label] = words.subarray(w, w + 7);
        cameras[k] = {
            stay: point(at >> 3),
            views: Array.from({ length: views }, (_, v) => point((viewsAt >> 3) + 3 * (firstView + v))),
            lines: Array.from(words.subarray((linesAt >> 2) + firstLine, (linesAt >> 2) + firstLine + lines)),
            colour: '#' + colour.toString(16).padStart(6, '0'),
            label: label ? String.fromCharCode(...table.subarray(labelsAt + firstLabel, labelsAt + firstLabel + label)) : '',
        };
    }
    return { areas, cameras };
}

export { readPlaces };

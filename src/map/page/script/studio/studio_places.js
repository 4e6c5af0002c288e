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

// table: the part's bytes, a Uint8Array at a multiple of 8 in its buffer.
function readPlaces(table) {
    const words = new DataView(table.buffer, table.byteOffset, table.byteLength);
    const u32 = (at) => words.getUint32(at, true);
    const real = (at) => words.getFloat64(at, true);
    const point = (at) => [real(at), real(at + 8), real(at + 16)];
    const [areaCount, cameraCount, viewCount, lineCount] = [u32(0), u32(4), u32(8), u32(12)];
    const camerasAt = HeaderBytes + areaCount * AreaBytes;
    const viewsAt = camerasAt + cameraCount * CameraBytes;
    const linesAt = viewsAt + viewCount * 24;
    const labelsAt = padded(linesAt + lineCount * 4);
    const areas = new Array(areaCount);
    for (let k = 0, at = HeaderBytes; k < areaCount; ++k, at += AreaBytes)
        areas[k] = {
            line: u32(at), kind: Kinds[table[at + 8]], a: point(at + 16), b: point(at + 40), camera: words.getInt32(at + 4, true),
            view: table[at + 10] ? point(at + 64) : null, entered: table[at + 9] === 1,
        };
    const cameras = new Array(cameraCount);
    for (let k = 0, at = camerasAt; k < cameraCount; ++k, at += CameraBytes) {
        const [firstView, views, firstLine, lines, colour, firstLabel, label] = [0, 1, 2, 3, 4, 5, 6].map((i) => u32(at + 24 + 4 * i));
        cameras[k] = {
            stay: point(at),
            views: Array.from({ length: views }, (_, v) => point(viewsAt + 24 * (firstView + v))),
            lines: Array.from({ length: lines }, (_, l) => u32(linesAt + 4 * (firstLine + l))),
            colour: '#' + colour.toString(16).padStart(6, '0'),
            label: String.fromCharCode(...table.subarray(labelsAt + firstLabel, labelsAt + firstLabel + label)),
        };
    }
    return { areas, cameras };
}

export { readPlaces };

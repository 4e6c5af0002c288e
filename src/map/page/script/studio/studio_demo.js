// The studio's reading of the LS file for its views: the focus entity's path at every block
// end and the places of grenades and missiles, read slice by slice as the file streams past,
// so a demo of any size takes no more memory than its path. The lines are read as lensmith's
// block reader reads them; only lensmith itself judges the file, so a line this reader cannot
// use is passed over.
const LineLimit = 255;
// The level units a kept path may stray from the real one, and the most blocks one
// straight stretch may pass over, so the test of a stretch stays cheap.
const PathTolerance = 0.5;
const LongestStretch = 256;

function text(bytes, from, to) {
    return String.fromCharCode.apply(null, bytes.subarray(from, Math.min(to, from + LineLimit)));
}

function newDemoReader(focusText) {
    return {
        focusLine: '  entity ' + focusText + ';',
        phase: 'skip', // skip, block, entity (the line after " updateentity {"), focus, other
        pending: [],   // the start of a line that runs into the next slice
        afterCr: false,
        ended: false,
        time: 0,
        timed: false,
        focus: [0, 0, 0],
        other: [0, 0, 0],
        otherEntity: 0,
        projectile: false,
        blocks: 0,
        path: { t: [], x: [], y: [], z: [], block: [] },
        // Every block end, for the shots and their checks: the play time, the time the
        // block's CAM lines carry (its last time line's), and the focus entity's place.
        blockEnds: { t: [], time: [], x: [], y: [], z: [] },
        lastTime: 0,
        focusSeen: false,
        stretch: [],
        projectiles: [],
    };
}

// Feeds the next slice of the file.
function readSlice(reader, bytes) {
    let start = 0;
    for (let i = 0; i < bytes.length && !reader.ended; ++i) {
        const c = bytes[i];
        if (reader.afterCr) {
            reader.afterCr = false;
            if (c === 10) {
                start = i + 1;
                continue;
            }
        }
        if (c !== 13 && c !== 26)
            continue;
        takeLine(reader, bytes, start, i);
        if (c === 26)
            reader.ended = true;
        reader.afterCr = c === 13;
        start = i + 1;
    }
    if (!reader.ended && start < bytes.length)
        reader.pending.push(bytes.slice(start));
}

function takeLine(reader, bytes, from, to) {
    let line;
    if (reader.pending.length) {
        const parts = reader.pending.map((part) => text(part, 0, part.length)).join('');
        line = (parts + text(bytes, from, to)).slice(0, LineLimit);
        reader.pending = [];
    } else {
        line = text(bytes, from, to);
    }
    readLine(reader, line);
}

// The end of the file: a last line without its line end still counts.
function finish(reader) {
    if (reader.pending.length)
        takeLine(reader, new Uint8Array(0), 0, 0);
    flushStretch(reader, true);
    return { path: reader.path, projectiles: reader.projectiles, blocks: reader.blocks, blockEnds: reader.blockEnds, focusSeen: reader.focusSeen };
}

function readLine(reader, line) {
    switch (reader.phase) {
    case 'skip':
        if (line === 'block {')
            reader.phase = 'block';
        return;
    case 'block':
        if (line.slice(1, 5) === 'time')
            readTime(reader, line.slice(6, line.length - 2));
        else if (line === ' updateentity {')
            reader.phase = 'entity';
        else if (line === '}')
            endBlock(reader);
        return;
    case 'entity':
        if (line === reader.focusLine) {
            reader.phase = 'focus';
            reader.focusSeen = true;
        } else {
            reader.phase = 'other';
            reader.otherEntity = /^[0-9]+$/.test(line.slice(9, line.length - 1)) ? Number(line.slice(9, line.length - 1)) & 0xffff : 0;
            reader.projectile = false;
        }
        return;
    default:
        readRecordLine(reader, line);
    }
}

function readRecordLine(reader, line) {
    const into = reader.phase === 'focus' ? reader.focus : reader.other;
    const name = line.slice(2, 10);
    if (name === 'origin_x' || name === 'origin_y' || name === 'origin_z') {
        const value = Number(line.slice(11, line.length - 1));
        if (Number.isFinite(value))
            into[name.charCodeAt(7) - 120] = value;
    }
    if (reader.phase === 'other' && (line.endsWith('grenade.mdl') || line.endsWith('missile.mdl')))
        reader.projectile = true;
    if (line !== ' }')
        return;
    if (reader.phase === 'other' && reader.projectile)
        reader.projectiles.push({ block: reader.blocks, t: playTime(reader), entity: reader.otherEntity, point: reader.other.slice() });
    reader.phase = 'block';
}

function readTime(reader, value) {
    const colon = value.indexOf(':');
    const seconds = colon < 0 ? Number(value) : (Number(value.slice(0, colon)) & 0xffff) * 60 + Number(value.slice(colon + 1));
    if (!Number.isFinite(seconds) || value.trim() === '')
        return;
    // The film never runs backwards: a time that goes back counts as the latest before it.
    reader.time = reader.timed ? Math.max(reader.time, seconds) : seconds;
    reader.lastTime = seconds;
    reader.timed = true;
}

function playTime(reader) {
    return reader.timed ? reader.time : 0;
}

function endBlock(reader) {
    const ends = reader.blockEnds;
    ends.t.push(playTime(reader));
    ends.time.push(reader.lastTime);
    ends.x.push(reader.focus[0]);
    ends.y.push(reader.focus[1]);
    ends.z.push(reader.focus[2]);
    reader.stretch.push({ t: playTime(reader), p: reader.focus.slice(), block: reader.blocks });
    reader.blocks += 1;
    flushStretch(reader, false);
}

// The path keeps a block end unless the entity's place there lies within the tolerance of
// the straight move, in space and time, between the kept points around it.
function flushStretch(reader, all) {
    const stretch = reader.stretch;
    const keep = (point) => {
        reader.path.t.push(point.t);
        reader.path.x.push(point.p[0]);
        reader.path.y.push(point.p[1]);
        reader.path.z.push(point.p[2]);
        reader.path.block.push(point.block);
    };
    if (stretch.length === 1 && reader.path.t.length === 0) {
        keep(stretch[0]);
        return;
    }
    if (all) {
        if (stretch.length > 1)
            keep(stretch[stretch.length - 1]);
        return;
    }
    if (stretch.length < 3)
        return;
    const first = stretch[0];
    const last = stretch[stretch.length - 1];
    const span = last.t - first.t;
    let straight = stretch.length <= LongestStretch;
    for (let k = 1; straight && k < stretch.length - 1; ++k) {
        const share = span > 0 ? (stretch[k].t - first.t) / span : 0;
        const off = [0, 1, 2].map((a) => first.p[a] + share * (last.p[a] - first.p[a]) - stretch[k].p[a]);
        straight = Math.hypot(off[0], off[1], off[2]) <= PathTolerance;
    }
    if (straight)
        return;
    const corner = stretch[stretch.length - 2];
    keep(corner);
    reader.stretch = [corner, last];
}

export { newDemoReader, readSlice, finish, PathTolerance };

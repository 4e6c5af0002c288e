// The film's arithmetic: which shot is on at a time, where the entity and a tracked
// projectile are between two blocks, what a shot looks at, the time as the CAM file writes
// it and the cuts before and after a time.
// The index of the last value not above t in a list that never decreases, or -1.
function lastAtOrBefore(count, valueAt, t) {
    let low = 0;
    let high = count;
    while (low < high) {
        const middle = (low + high) >> 1;
        if (valueAt(middle) <= t)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

// The shot in force at time t: the last one that has started. Before every start, the
// first shot, which holds the CAM file's header lines.
function shotAt(shots, t) {
    return Math.max(0, lastAtOrBefore(shots.length, (i) => shots[i].start, t));
}

// Where a moving thing is at time t, along points at the given times; before the first
// time at the first point, after the last at the last.
function interpolate(times, pointAt, t) {
    const count = times.length;
    if (count === 0)
        return null;
    const i = lastAtOrBefore(count, (k) => times[k], t);
    if (i < 0)
        return pointAt(0);
    if (i >= count - 1)
        return pointAt(count - 1);
    const from = pointAt(i);
    const to = pointAt(i + 1);
    const span = times[i + 1] - times[i];
    const share = span > 0 ? (t - times[i]) / span : 1;
    return [0, 1, 2].map((axis) => from[axis] + share * (to[axis] - from[axis]));
}

// path holds columns t, x, y and z.
function positionAt(path, t) {
    return interpolate(path.t, (k) => [path.x[k], path.y[k], path.z[k]], t);
}

// The projectile tracked at time t and where it is: tracking runs from its first point
// until the block that dropped it.
function flightAt(flights, t) {
    for (let i = 0; i < flights.length; ++i) {
        const flight = flights[i];
        if (flight.t.length === 0 || t < flight.t[0] || t >= flight.end)
            continue;
        return { index: i, entity: flight.entity, point: interpolate(flight.t, (k) => flight.points[k], t) };
    }
    return null;
}

// The time as the CAM file writes it: eight decimals.
function timeText(t) {
    const text = t.toFixed(8);
    return text === '-0.00000000' ? '0.00000000' : text;
}

// The start of the next shot after t, or null.
function nextCut(shots, t) {
    for (const shot of shots)
        if (shot.start > t)
            return shot.start;
    return null;
}

// The start of the latest shot before t, or null.
function previousCut(shots, t) {
    let found = null;
    for (const shot of shots)
        if (shot.start < t)
            found = shot.start;
    return found;
}

// What a shot looks at, at time t: its view point, the focus entity or the tracked
// projectile. null when it looks at an entity that is nowhere to be seen.
function targetAt(data, shot, t) {
    if (shot.lookPoint)
        return { kind: 'point', point: shot.lookPoint };
    if (String(shot.lookEntity) === data.focus)
        return { kind: 'entity', point: positionAt(data.path, t) };
    const flight = flightAt(data.flights, t);
    if (flight && flight.entity === shot.lookEntity)
        return { kind: 'projectile', point: flight.point };
    return null;
}

// What the film shows at time t: the shot in force and its number from 0, the focus entity's
// place, the projectile in flight and the point the camera looks at.
function momentAt(data, t) {
    const shotIndex = shotAt(data.shots, t);
    const shot = data.shots[shotIndex];
    const position = positionAt(data.path, t) || [0, 0, 0];
    return { shotIndex, shot, position, flight: flightAt(data.flights, t), target: targetAt(data, shot, t) };
}

export { momentAt, lastAtOrBefore, shotAt, interpolate, positionAt, flightAt, timeText, nextCut, previousCut, targetAt };

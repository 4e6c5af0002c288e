// The camera's-eye geometry: a camera's axes, points in its coordinates, segments cut to
// what it sees, the projection onto the picture, and the wireframes of a box, a sphere and
// the player.
function subtract(a, b) { return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]; }
function dot(a, b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
function cross(a, b) {
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
}
function normalised(a) {
    const length = Math.hypot(a[0], a[1], a[2]);
    return length > 0 ? [a[0] / length, a[1] / length, a[2] / length] : null;
}

// A camera at from looking at to, upright (z up): its axes, or null when the two points
// are one.
function eyeBasis(from, to) {
    const forward = normalised(subtract(to, from));
    if (!forward)
        return null;
    const worldUp = Math.abs(forward[2]) > 0.999 ? [0, 1, 0] : [0, 0, 1];
    const right = normalised(cross(forward, worldUp));
    const up = cross(right, forward);
    return { origin: from, forward, right, up };
}

// A point in the camera's own coordinates: [across to the right, up, ahead].
function toEye(basis, point) {
    const d = subtract(point, basis.origin);
    return [dot(d, basis.right), dot(d, basis.up), dot(d, basis.forward)];
}

// Nearer than this, a point is behind the lens.
const NearPlane = 1;

// A segment in camera coordinates cut to the part the camera sees, a little beyond the
// picture's edges, or null: ahead of the near plane and inside the four sides, whose
// slopes are spreadX and spreadY (half the picture's width and height over the focal
// length). Lines that run far out of the picture would cost the canvas dearly.
function clipSegment(a, b, spreadX = Infinity, spreadY = Infinity) {
    const sideX = spreadX * 1.05;
    const sideY = spreadY * 1.05;
    // Each side as a function that is not negative on the inside.
    const sides = [
        (p) => p[2] - NearPlane,
        (p) => (sideX === Infinity ? 1 : p[2] * sideX - p[0]),
        (p) => (sideX === Infinity ? 1 : p[2] * sideX + p[0]),
        (p) => (sideY === Infinity ? 1 : p[2] * sideY - p[1]),
        (p) => (sideY === Infinity ? 1 : p[2] * sideY + p[1]),
    ];
    let from = 0;
    let to = 1;
    for (const side of sides) {
        const fa = side(a);
        const fb = side(b);
        if (fa < 0 && fb < 0)
            return null;
        if (fa < 0)
            from = Math.max(from, fa / (fa - fb));
        else if (fb < 0)
            to = Math.min(to, fa / (fa - fb));
    }
    if (from > to)
        return null;
    const at = (share) => [0, 1, 2].map((axis) => a[axis] + share * (b[axis] - a[axis]));
    const start = from > 0 ? at(from) : a;
    const end = to < 1 ? at(to) : b;
    start[2] = Math.max(start[2], NearPlane);
    end[2] = Math.max(end[2], NearPlane);
    return [start, end];
}

// The slopes of the picture's sides for a horizontal field of view in degrees.
function eyeSpread(width, height, fieldOfView) {
    const spreadX = Math.tan((fieldOfView * Math.PI) / 360);
    return [spreadX, (spreadX * height) / width];
}

// A point in camera coordinates on a view width by height pixels with the given
// horizontal field of view (degrees), y downwards.
function projectEye(point, width, height, fieldOfView) {
    const focal = width / 2 / Math.tan((fieldOfView * Math.PI) / 360);
    return [width / 2 + (focal * point[0]) / point[2], height / 2 - (focal * point[1]) / point[2]];
}

// The twelve edges of a box from corner a to corner b.
function boxEdges(a, b) {
    const corner = (i) => [i & 1 ? b[0] : a[0], i & 2 ? b[1] : a[1], i & 4 ? b[2] : a[2]];
    const edges = [];
    for (let i = 0; i < 8; ++i)
        for (const bit of [1, 2, 4])
            if (!(i & bit))
                edges.push([corner(i), corner(i | bit)]);
    return edges;
}

// Three rings of a sphere, one in each axis plane, as segments.
function sphereEdges(centre, radius, steps) {
    const edges = [];
    for (let plane = 0; plane < 3; ++plane) {
        const at = (k) => {
            const angle = (2 * Math.PI * k) / steps;
            const p = [centre[0], centre[1], centre[2]];
            p[plane] += radius * Math.cos(angle);
            p[(plane + 1) % 3] += radius * Math.sin(angle);
            return p;
        };
        for (let k = 0; k < steps; ++k)
            edges.push([at(k), at(k + 1)]);
    }
    return edges;
}

// The player's box around its origin: 32 units wide, from 24 below to 32 above.
function playerBox(origin) {
    return [[origin[0] - 16, origin[1] - 16, origin[2] - 24], [origin[0] + 16, origin[1] + 16, origin[2] + 32]];
}

export { NearPlane, eyeBasis, toEye, clipSegment, eyeSpread, projectEye, boxEdges, sphereEdges, playerBox };

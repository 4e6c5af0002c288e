// The shapes of the areas: one entry for each kind the page's data holds, and nothing about a
// shape anywhere else. An entry gives where the shape lies, whether a point of a view lies
// inside it, its outline on a view, and its wireframe and bounding sphere for the camera's
// eye. A sphere whose
// radius is not above 0 holds no point and is drawn as its centre, as lensmith and the SVG
// have it. In the data a box runs from a to b; a sphere stands around a, its radius b[0].
import { boxEdges, sphereEdges } from './eye_geometry.js';

function drawnRadius(sphere) {
    return Math.max(sphere.b[0], 0);
}

const Shapes = {
    box: {
        extent: (box) => ({ low: box.a, high: box.b }),
        // The extent written at out[at..at+5], low corner then high, without making arrays for it.
        extentInto(box, out, at) {
            for (let axis = 0; axis < 3; ++axis) {
                out[at + axis] = Math.min(box.a[axis], box.b[axis]);
                out[at + axis + 3] = Math.max(box.a[axis], box.b[axis]);
            }
        },
        // u and v on the view's axes; faces are inside.
        insideInPlane: (box, [a, b], u, v) => u >= box.a[a] && u <= box.b[a] && v >= box.a[b] && v <= box.b[b],
        // The outline on a context, with toScreen from level to view; answers where its
        // number goes.
        trace(box, context, toScreen) {
            const [x1, y1] = toScreen(box.a);
            const [x2, y2] = toScreen(box.b);
            context.rect(Math.min(x1, x2), Math.min(y1, y2), Math.abs(x2 - x1), Math.abs(y2 - y1));
            return [Math.min(x1, x2) + 3, Math.min(y1, y2) + 12];
        },
        edges: (box) => boxEdges(box.a, box.b),
        // The smallest sphere around the shape, its centre and radius written at out[at..at+3].
        sphereInto(box, out, at) {
            for (let axis = 0; axis < 3; ++axis)
                out[at + axis] = (box.a[axis] + box.b[axis]) / 2;
            const [dx, dy, dz] = [box.b[0] - box.a[0], box.b[1] - box.a[1], box.b[2] - box.a[2]];
            out[at + 3] = Math.sqrt(dx * dx + dy * dy + dz * dz) / 2;
        },
    },
    sphere: {
        extent(sphere) {
            const r = drawnRadius(sphere);
            return { low: sphere.a.map((v) => v - r), high: sphere.a.map((v) => v + r) };
        },
        extentInto(sphere, out, at) {
            const r = drawnRadius(sphere);
            for (let axis = 0; axis < 3; ++axis) {
                out[at + axis] = sphere.a[axis] - r;
                out[at + axis + 3] = sphere.a[axis] + r;
            }
        },
        // Only the points strictly closer than the radius are inside.
        insideInPlane: (sphere, [a, b], u, v) => Math.hypot(u - sphere.a[a], v - sphere.a[b]) < sphere.b[0],
        // The number goes inside the top of the circle, as in the SVG: at the centre it
        // would lie under the view point of a camera that looks there.
        trace(sphere, context, toScreen, scale) {
            const [x, y] = toScreen(sphere.a);
            const radius = drawnRadius(sphere) * scale;
            // A path of many shapes would join the circle to the one before.
            context.moveTo(x + radius, y);
            context.arc(x, y, radius, 0, 2 * Math.PI);
            return [x - 4, y - radius + Math.min(14, radius)];
        },
        edges: (sphere) => sphereEdges(sphere.a, drawnRadius(sphere), 24),
        sphereInto(sphere, out, at) {
            for (let axis = 0; axis < 3; ++axis)
                out[at + axis] = sphere.a[axis];
            out[at + 3] = drawnRadius(sphere);
        },
    },
};

function shapeOf(area) {
    const shape = Shapes[area.kind];
    if (!shape)
        throw new Error('the page knows no area of kind ' + area.kind);
    return shape;
}

export { shapeOf, drawnRadius };

// Where each area of the film lies, read from its shape once for each film (the data replaces
// its areas whole): its extent, low corner then high, its bounding sphere and its camera, in
// arrays that the views, the bounds and the camera's eye go through at every drawing rather
// than the areas themselves.
import { shapeOf } from './shapes.js';

let made = null;

function areaExtents(areas) {
    if (made && made.areas === areas)
        return made;
    const count = areas.length;
    const extents = new Float64Array(6 * count);
    const spheres = new Float64Array(4 * count);
    const cameras = new Int32Array(count);
    for (let k = 0; k < count; ++k) {
        const area = areas[k];
        const shape = shapeOf(area);
        shape.extentInto(area, extents, 6 * k);
        shape.sphereInto(area, spheres, 4 * k);
        cameras[k] = area.camera;
    }
    made = { areas, extents, spheres, cameras };
    return made;
}

export { areaExtents };

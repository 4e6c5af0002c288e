// How the page names and colours what it shows: cameras, points and what a shot looks at.
import { data } from './page_data.js';

// Whether the default view is the chase camera rather than the player's eyes.
function chaseCamera() {
    return data.chaseCamera;
}

function cameraColour(camera) {
    return camera < 0 ? data.defaultColour : data.cameras[camera].colour;
}

// "S3" where the camera shares its colour with others, else empty.
function cameraLabel(camera) {
    return camera < 0 ? '' : data.cameras[camera].label;
}

function cameraName(camera) {
    if (camera < 0)
        return 'default view (' + data.defaultView + ')';
    const label = cameraLabel(camera);
    return (label ? label + ': ' : '') + 'area line ' + data.cameras[camera].lines.join(', ');
}

function pointText(point) {
    return '(' + point.map((v) => String(Math.round(v * 100) / 100)).join(', ') + ')';
}

// What the view line in force names: a point, the focus entity or a projectile.
function targetName(shot) {
    if (shot.lookPoint)
        return 'view point ' + pointText(shot.lookPoint);
    if (String(shot.lookEntity) === data.focus)
        return 'entity ' + data.focus;
    return 'projectile ' + shot.lookEntity;
}

// Where a shot looks: the player's eyes look where the player does, every other camera,
// the chase camera too, where the view line in force says.
function lookName(shot) {
    if (shot.camera < 0 && !chaseCamera())
        return 'where the player looks';
    return targetName(shot);
}

// Whether the camera looks at the projectile the flight follows.
function looksAtFlight(shot, flight) {
    return Boolean(flight) && !shot.lookPoint && shot.lookEntity === flight.entity;
}

export { chaseCamera, cameraColour, cameraLabel, cameraName, pointText, targetName, lookName, looksAtFlight };

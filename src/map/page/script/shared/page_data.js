// The run's data, as lensmap wrote it into the page: read once, shared by every module. The
// studio's page may hold none until the user opens the files: its data is then an empty film,
// which the studio replaces after every cut, in place, so that every module that shows the
// film shows the new one.
import { readPageData } from './data_format.js';

function emptyFilm() {
    return {
        lsName: '', areaName: '', pageName: '', switches: 'none', focus: '1', defaultView: 'eyes', chaseCamera: false,
        defaultColour: '#8c8c8c', summary: '', start: 0, end: 0, cameras: [], areas: [],
        path: { t: [], x: [], y: [], z: [], camera: [] },
        shots: [{ time: '0', start: 0, length: 0, camera: -1, cameraText: 'eyes', look: 'e1', lookPoint: null, lookEntity: 1, lines: '' }],
        flights: [], areaChecks: [], shotChecks: [],
    };
}

// Where there is no document (node's tests) there is no data either.
function writtenData() {
    const written = typeof document === 'undefined' ? null : document.getElementById('lensmap-data');
    if (!written)
        return emptyFilm();
    const read = readPageData(JSON.parse(written.textContent));
    // For hours of play the text is megabytes, which the page never reads again.
    written.textContent = '';
    return read;
}

const data = writtenData();

// The film of a new cut in place of the one shown.
function replaceData(next) {
    Object.assign(data, next);
}

export { data, replaceData };

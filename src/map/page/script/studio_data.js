// The studio's data: the film lensmap wrote into the page for a demo, or an empty film until
// the user opens the files. The studio replaces its parts after every cut, in place, so every
// module that shows the film shows the new one.
Lensmap.define('page_data', (need) => {
    const written = document.getElementById('lensmap-data');
    if (written)
        return need('data_format').readPageData(JSON.parse(written.textContent));
    return {
        lsName: '', areaName: '', pageName: '', switches: 'none', focus: '1', defaultView: 'eyes', chaseCamera: false,
        defaultColour: '#8c8c8c', summary: '', start: 0, end: 0, cameras: [], areas: [],
        path: { t: [], x: [], y: [], z: [], camera: [] },
        shots: [{ time: '0', start: 0, length: 0, camera: -1, cameraText: 'eyes', look: 'e1', lookPoint: null, lookEntity: 1, lines: '' }],
        flights: [], areaChecks: [], shotChecks: [], confirmations: [],
    };
});

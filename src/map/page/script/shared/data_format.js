// The form of the run's data that lensmap writes into a page: the path comes in whole
// steps, each the difference from the one before, and its cameras in runs; the shots in
// columns. readPageData turns it into columns of plain values and a record for each shot.
// The running sums of a column of differences, over steps.
function summed(differences, steps) {
    const values = new Float64Array(differences.length);
    let sum = 0;
    for (let k = 0; k < differences.length; ++k) {
        sum += differences[k];
        values[k] = sum / steps;
    }
    return values;
}

function unrolled(runs, count) {
    const values = new Int32Array(count);
    let k = 0;
    for (let i = 0; i + 1 < runs.length; i += 2)
        values.fill(runs[i], k, (k += runs[i + 1]));
    return values;
}

function readPath(path) {
    return {
        t: summed(path.t, path.timeSteps),
        x: summed(path.x, path.coordinateSteps),
        y: summed(path.y, path.coordinateSteps),
        z: summed(path.z, path.coordinateSteps),
        camera: unrolled(path.camera, path.t.length),
    };
}

// The shots come in columns that name their camera texts and targets by place.
function readShots(data) {
    const columns = data.shots;
    return columns.start.map((start, i) => {
        const look = data.looks[columns.look[i]];
        const end = i + 1 < columns.start.length ? columns.start[i + 1] : data.end;
        return {
            time: columns.time[i], start, length: Math.max(end - start, 0), camera: columns.camera[i],
            cameraText: data.cameraTexts[columns.cameraText[i]], look: look.text,
            lookPoint: look.point, lookEntity: look.entity, lines: columns.lines[i],
        };
    });
}

// The data as written, read in place into the form the modules draw from.
function readPageData(data) {
    data.path = readPath(data.path);
    data.shots = readShots(data);
    return data;
}

export { readPageData };

// The whole path and every flight, faint, under the time around the moment. Hours of path
// are hundreds of thousands of points: where a view shows much of the level they come from
// a picture of them drawn once, a little at a time after the first frame; where it shows a
// part, they are drawn as lines, but only the pieces whose bounds reach into the view.
import { data } from './page_data.js';
import { bounds } from './plan_view.js';
import { cameraColour } from './names.js';

const PieceLength = 256;
// The picture's longer side in pixels: a view scales it up at most Magnified times,
// beyond that the path is drawn as lines. Each picture holds its pixels for as long as
// the page is open.
const PictureSize = 1536;
const Magnified = 2.5;
// The milliseconds of drawing the picture takes at a time, between frames.
const Slice = 6;
const FlightsAtATime = 64;
const Alpha = 0.3;
// The pieces and pictures of one path; made again when the data holds a new path.
let made = null;

function madeForPath() {
    if (made && made.path === data.path)
        return made;
    const path = data.path;
    const columns = [path.x, path.y, path.z];
    const count = path.t.length;
    // Pieces of the path, each with its bounds on every axis.
    const pieces = [];
    for (let first = 0; first < count - 1; first += PieceLength) {
        const last = Math.min(first + PieceLength, count - 1);
        const low = [Infinity, Infinity, Infinity];
        const high = [-Infinity, -Infinity, -Infinity];
        for (let k = first; k <= last; ++k)
            for (let a = 0; a < 3; ++a) {
                low[a] = Math.min(low[a], columns[a][k]);
                high[a] = Math.max(high[a], columns[a][k]);
            }
        pieces.push({ first, last, low, high });
    }
    // One picture for each pair of axes, made when a view first needs it.
    made = { path, columns, pieces, pictures: new Map() };
    return made;
}

// The picture of the path on a pair of axes, in level units from the low corner of
// everything drawn; drawn a slice at a time, and ready() called when it is done.
function pictureOf(axes, ready) {
    const { pieces, pictures } = madeForPath();
    const key = axes.join(',');
    if (pictures.has(key))
        return pictures.get(key);
    const [a, b] = axes;
    const { low, high } = bounds();
    const span = Math.max(high[a] - low[a], high[b] - low[b], 1);
    const scale = PictureSize / span;
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.ceil((high[a] - low[a]) * scale));
    canvas.height = Math.max(1, Math.ceil((high[b] - low[b]) * scale));
    const view = { axes, scale, centre: [(high[a] + low[a]) / 2, (high[b] + low[b]) / 2], canvas };
    const picture = { canvas, view, low, high, done: false };
    pictures.set(key, picture);
    const context = canvas.getContext('2d');
    context.lineWidth = 1;
    context.lineJoin = 'round';
    // The path's pieces, then the flights a few at a time. The canvas keeps what it is
    // told to draw until its pixels are needed; reading one pixel makes it draw each part
    // within its slice, rather than all of it in the frame that first shows the picture.
    const flights = data.flights;
    let next = 0;
    let nextFlight = 0;
    const step = () => {
        if (made.pictures.get(key) !== picture)
            return;
        const begin = performance.now();
        while ((next < pieces.length || nextFlight < flights.length) && performance.now() - begin < Slice) {
            if (next < pieces.length) {
                strokePath(context, view, pieces[next].first, pieces[next].last);
                ++next;
            } else {
                const end = Math.min(nextFlight + FlightsAtATime, flights.length);
                strokeFlights(context, view, flights, nextFlight, end);
                nextFlight = end;
            }
            context.getImageData(0, 0, 1, 1);
        }
        if (next < pieces.length || nextFlight < flights.length) {
            setTimeout(step, 0);
            return;
        }
        picture.done = true;
        ready();
    };
    setTimeout(step, 0);
    return picture;
}

// The path from block first to block last in stretches of one camera each, as the view
// places it; points less than a pixel from the last one drawn are skipped.
function strokePath(context, view, first, last) {
    const path = data.path;
    const { columns } = madeForPath();
    const [across, up] = [columns[view.axes[0]], columns[view.axes[1]]];
    const [w, h] = [view.canvas.width, view.canvas.height];
    const [cx, cy, scale] = [view.centre[0], view.centre[1], view.scale];
    let k = first;
    while (k < last) {
        const camera = path.camera[k];
        context.strokeStyle = cameraColour(camera);
        context.beginPath();
        let x = w / 2 + (across[k] - cx) * scale;
        let y = h / 2 - (up[k] - cy) * scale;
        context.moveTo(x, y);
        while (k < last && path.camera[k] === camera) {
            ++k;
            const nx = w / 2 + (across[k] - cx) * scale;
            const ny = h / 2 - (up[k] - cy) * scale;
            if (k < last && path.camera[k] === camera && Math.abs(nx - x) < 1 && Math.abs(ny - y) < 1)
                continue;
            context.lineTo(nx, ny);
            [x, y] = [nx, ny];
        }
        context.stroke();
    }
}

// The flights from first to before end of a list of them.
function strokeFlights(context, view, flights, first, end) {
    const [a, b] = view.axes;
    const [w, h] = [view.canvas.width, view.canvas.height];
    context.strokeStyle = '#000000';
    context.setLineDash([5, 3]);
    context.beginPath();
    for (let f = first; f < end; ++f) {
        flights[f].points.forEach((point, i) => {
            const x = w / 2 + (point[a] - view.centre[0]) * view.scale;
            const y = h / 2 - (point[b] - view.centre[1]) * view.scale;
            if (i === 0)
                context.moveTo(x, y);
            else
                context.lineTo(x, y);
        });
    }
    context.stroke();
    context.setLineDash([]);
}

// Whether a box of low and high corners on the view's axes reaches into the view.
function inView(view, low, high) {
    const [a, b] = view.axes;
    const [w, h] = [view.canvas.width, view.canvas.height];
    const left = view.centre[0] - w / 2 / view.scale;
    const right = view.centre[0] + w / 2 / view.scale;
    const bottom = view.centre[1] - h / 2 / view.scale;
    const top = view.centre[1] + h / 2 / view.scale;
    return high[a] >= left && low[a] <= right && high[b] >= bottom && low[b] <= top;
}

// Draws the faint path on the view's layer; ready() is called when a picture that was
// not ready yet is, so that the layer can be drawn again.
function drawFaint(context, view, ready) {
    context.save();
    context.globalAlpha = Alpha;
    const picture = pictureOf(view.axes, ready);
    if (view.scale <= picture.view.scale * Magnified) {
        if (picture.done) {
            const [a, b] = view.axes;
            const [w, h] = [view.canvas.width, view.canvas.height];
            const x = w / 2 + (picture.low[a] - view.centre[0]) * view.scale;
            const y = h / 2 - (picture.high[b] - view.centre[1]) * view.scale;
            const ratio = view.scale / picture.view.scale;
            context.drawImage(picture.canvas, x, y, picture.canvas.width * ratio, picture.canvas.height * ratio);
        }
    } else {
        context.lineWidth = 1;
        context.lineJoin = 'round';
        for (const piece of madeForPath().pieces)
            if (inView(view, piece.low, piece.high))
                strokePath(context, view, piece.first, piece.last);
        const seen = data.flights.filter((flight) => flight.points.some((point) => inView(view, point, point)));
        strokeFlights(context, view, seen, 0, seen.length);
    }
    context.restore();
}

export { drawFaint };

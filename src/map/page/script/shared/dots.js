// Dots: a shape too small on screen for its outline or wireframe to show is painted as the
// pixels it covers, in its full colour, into one picture laid over the drawing at once. A dot
// costs a few writes to an array where an outline costs a path the canvas must fill and
// stroke: a level of a million areas seen whole is a million dots.

// A shape that spans fewer pixels than this each way is a dot.
const DotSize = 4;
// The word of an opaque pixel of each colour, as the canvas reads the colour.
const colourWords = new Map();

function colourWord(colour) {
    if (!colourWords.has(colour)) {
        const context = new OffscreenCanvas(1, 1).getContext('2d', { willReadFrequently: true });
        context.fillStyle = colour;
        context.fillRect(0, 0, 1, 1);
        const pixel = context.getImageData(0, 0, 1, 1).data;
        pixel[3] = 255;
        colourWords.set(colour, new Uint32Array(pixel.buffer)[0]);
    }
    return colourWords.get(colour);
}

// No pixel is held until the first dot.
function makeDots(width, height) {
    return { width, height, image: null, pixels: null, colour: '', word: 0 };
}

// Whether what spans from (x1, y1) to (x2, y2) on screen is a dot.
function isDot(x1, y1, x2, y2) {
    return x2 - x1 < DotSize && y2 - y1 < DotSize;
}

// The pixels from (x1, y1) to (x2, y2), at least the one the first corner lies in.
function paintDot(dots, x1, y1, x2, y2, colour) {
    const left = Math.max(Math.floor(x1), 0);
    const top = Math.max(Math.floor(y1), 0);
    const right = Math.min(Math.max(Math.ceil(x2), Math.floor(x1) + 1), dots.width);
    const bottom = Math.min(Math.max(Math.ceil(y2), Math.floor(y1) + 1), dots.height);
    if (!(left < right && top < bottom))
        return;
    if (!dots.pixels) {
        dots.image = new ImageData(dots.width, dots.height);
        dots.pixels = new Uint32Array(dots.image.data.buffer);
    }
    // Dots come in runs of one colour.
    if (colour !== dots.colour)
        [dots.colour, dots.word] = [colour, colourWord(colour)];
    for (let y = top; y < bottom; ++y)
        for (let x = left; x < right; ++x)
            dots.pixels[y * dots.width + x] = dots.word;
}

// The dots painted so far, over what the context holds.
function layDots(context, dots) {
    if (!dots.pixels)
        return;
    const canvas = new OffscreenCanvas(dots.width, dots.height);
    canvas.getContext('2d').putImageData(dots.image, 0, 0);
    context.drawImage(canvas, 0, 0);
}

export { makeDots, isDot, paintDot, layDots };

// Canvases for the page's drawing under node: each records what it is told, as calls with
// the colours and font in force, and holds the image last put into it. Importing this puts
// them where the page's script makes its canvases, elements and pixels.

// A 1x1 canvas reads back the colour last filled, as the page's dots ask it to.
function recordingCanvas(calls = []) {
    const canvas = { width: 1, height: 1, image: null, calls, setAttribute(name, value) { canvas[name] = Number(value); } };
    const state = {};
    const context = new Proxy(state, {
        get(target, name) {
            if (name in target)
                return target[name];
            if (name === 'measureText')
                return (text) => ({ width: 6 * text.length });
            if (name === 'getImageData')
                return () => {
                    const value = parseInt(String(target.fillStyle).slice(1, 7), 16);
                    return { data: new Uint8ClampedArray([value >> 16, (value >> 8) & 255, value & 255, 255]) };
                };
            if (name === 'putImageData')
                return (image) => { canvas.image = image; };
            return (...args) => calls.push({ name, args, fillStyle: target.fillStyle, strokeStyle: target.strokeStyle, font: target.font });
        },
        set(target, name, value) {
            target[name] = value;
            return true;
        },
    });
    canvas.getContext = () => context;
    return canvas;
}

// The colour of each pixel of an image, as '#rrggbb', or '' where it is clear.
function pixelColour(image, x, y) {
    const at = 4 * (y * image.width + x);
    const p = image.data;
    return p[at + 3] ? '#' + [p[at], p[at + 1], p[at + 2]].map((v) => v.toString(16).padStart(2, '0')).join('') : '';
}

// The images of dots laid onto a canvas by its calls.
function laidImages(calls) {
    return calls.filter((call) => call.name === 'drawImage' && call.args[0].image).map((call) => call.args[0].image);
}

// Every element the page makes, in order.
const made = [];
globalThis.document = {
    createElement: () => {
        made.push(recordingCanvas());
        return made[made.length - 1];
    },
    getElementById: () => null,
};
globalThis.ImageData = class {
    constructor(width, height) {
        Object.assign(this, { width, height, data: new Uint8ClampedArray(width * height * 4) });
    }
};
globalThis.OffscreenCanvas = class {
    constructor(width, height) {
        return Object.assign(recordingCanvas(), { width, height });
    }
};
globalThis.performance ??= { now: () => Date.now() };

export { recordingCanvas, pixelColour, laidImages, made };

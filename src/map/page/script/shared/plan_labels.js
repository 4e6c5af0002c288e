// The labels of a view's layer: the numbers of the grid and the areas and the names of the
// cameras, each left out where it would reach beyond the canvas or cover one placed before.
// The boxes placed are kept in cells of the canvas, so that a try looks at its neighbours
// alone, however many labels the layer holds.
import { readableOn } from './contrast.js';

const Cell = 32;
const labelColours = new Map();
// The widths of the labels drawn so far, by font and text: a zoom places the same ones.
const labelWidths = new Map();

// The text colour of a camera's colour: as dark as reading on white needs.
function labelColour(colour) {
    if (!labelColours.has(colour))
        labelColours.set(colour, readableOn(colour, '#ffffff'));
    return labelColours.get(colour);
}

function makeLabels(context, width, height) {
    const columns = Math.ceil(width / Cell) + 1;
    return { context, width, height, columns, cells: new Array(columns * (Math.ceil(height / Cell) + 1)) };
}

function labelWidth(context, text) {
    const key = context.font + '|' + text;
    if (!labelWidths.has(key))
        labelWidths.set(key, context.measureText(text).width);
    return labelWidths.get(key);
}

// The cells a box inside the canvas lies in, each given to act until one answers true.
function someCell(labels, box, act) {
    for (let row = Math.floor(box[1] / Cell); row <= Math.floor(box[3] / Cell); ++row)
        for (let column = Math.floor(box[0] / Cell); column <= Math.floor(box[2] / Cell); ++column)
            if (act(row * labels.columns + column))
                return true;
    return false;
}

function covers(labels, box) {
    return someCell(labels, box, (cell) => labels.cells[cell] !== undefined && labels.cells[cell].some((other) =>
        box[0] < other[2] && other[0] < box[2] && box[1] < other[3] && other[1] < box[3]));
}

// Whether a label whose text starts at (x, y) may go there as far as its left end tells:
// inside the canvas and over no label placed before. Of thousands of areas most are left
// out by this alone, unmeasured and before their text is made.
function labelFits(labels, x, y) {
    return !(x - 1 < 0 || y - 11 < 0 || x + 1 > labels.width || y + 3 > labels.height || covers(labels, [x - 1, y - 11, x + 1, y + 3]));
}

function placeLabel(labels, text, x, y, edge) {
    if (!labelFits(labels, x, y))
        return false;
    const width = labelWidth(labels.context, text);
    const box = [x - 1, y - 11, x + width + 1, y + 3];
    if (box[2] > labels.width || covers(labels, box))
        return false;
    someCell(labels, box, (cell) => {
        (labels.cells[cell] ||= []).push(box);
        return false;
    });
    if (edge) {
        // A white edge keeps the label readable over the path, as in the SVG.
        labels.context.strokeStyle = '#ffffff';
        labels.context.lineWidth = 3;
        labels.context.strokeText(text, x, y);
    }
    labels.context.fillText(text, x, y);
    return true;
}

export { labelColour, makeLabels, labelFits, placeLabel };

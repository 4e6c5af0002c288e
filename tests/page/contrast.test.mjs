// The page's colours under node's test runner: the active camera's highlight keeps 3:1
// against white and against every colour an area can have, and the text colour made from a
// camera's colour reads on white.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Highlight, TextContrast, contrast, highlightContrast, readableOn } from '../../src/map/page/script/shared/contrast.js';

const Here = path.dirname(fileURLToPath(import.meta.url));

// The colours lensmap gives cameras and the default view, as its source lists them.
const colourSource = fs.readFileSync(path.join(Here, '..', '..', 'src', 'map', 'model', 'map_colours.cpp'), 'utf8');
const areaColours = [...new Set(colourSource.match(/"#[0-9a-f]{6}"/g).map((text) => text.slice(1, -1)))];

test('the source lists the palette and the default colour', () => {
    assert.ok(areaColours.length >= 10, areaColours.join(' '));
});

test('the highlight keeps 3:1 against white and every area colour', () => {
    assert.ok(contrast(Highlight.core, '#ffffff') >= 3);
    for (const colour of ['#ffffff', ...areaColours])
        assert.ok(highlightContrast(colour) >= 3, colour + ': ' + highlightContrast(colour).toFixed(2));
});

test('a camera colour made readable reads on white, and a dark one is kept', () => {
    for (const colour of areaColours)
        assert.ok(contrast(readableOn(colour, '#ffffff'), '#ffffff') >= TextContrast, colour);
    assert.equal(readableOn('#393b79', '#ffffff'), '#393b79');
});

test('contrast is measured as the accessibility rules do', () => {
    assert.equal(contrast('#000000', '#ffffff').toFixed(1), '21.0');
    assert.equal(contrast('#ffffff', '#ffffff'), 1);
    assert.equal(contrast('#767676', '#ffffff').toFixed(2), '4.54');
});

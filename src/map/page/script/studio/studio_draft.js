// The studio's Place camera and Draft areas: lensdraft.wasm run on the open demo, its file
// taken as one undoable edit, and what lensdraft printed of it (the figures before and after,
// or its error line) shown beside the buttons. The placing and the drafting are lensdraft's.
import * as T from './studio_text.js';
import * as files from './studio_files.js';
import { switchArguments } from './studio_switches.js';
import { element } from '../shared/dom.js';

const note = element('p', { id: 'draft-note', class: 'note' });
let page = null;

// What lensdraft said after its progress line: the report of what it wrote, or the error.
function reportLines(consoleBytes) {
    const lines = T.bytesToText(consoleBytes).split('\r\n');
    const progress = lines.findIndex((line) => line.endsWith('...'));
    const after = lines.slice(progress + 1).filter((line) => line !== '');
    return progress >= 0 ? after : after.slice(-1);
}

function show(lines, failed) {
    note.textContent = '';
    for (const line of lines)
        note.append(element('span', {}, line), element('br'));
    note.dataset.failed = failed ? 'yes' : 'no';
}

// lensdraft on the area bytes as they stand; answers its run when it wrote a file for the
// text still on show, else null, with the note saying why.
async function runLensdraft(row) {
    const state = page.state;
    if (!state.lines || !state.demo || !files.ready())
        return null;
    const text = T.joinLines(state.lines);
    note.dataset.failed = '';
    note.textContent = row ? 'Placing the camera\u2026' : 'Drafting the areas\u2026';
    const ran = await files.draft(state.lsName, state.areaName, T.textToBytes(text), row, switchArguments());
    if (ran.stopped) {
        show(['Stopped: nothing was changed.'], true);
        return null;
    }
    if (ran.status === -1) {
        show(['This studio was built without lensdraft.wasm, so it cannot place cameras or draft areas.'], true);
        return null;
    }
    show(reportLines(ran.console), ran.status !== 0);
    if (ran.status !== 0)
        return null;
    // An edit made while lensdraft ran is not thrown away for a file made from older text.
    if (!state.lines || T.joinLines(state.lines) !== text) {
        show(['The text changed while lensdraft ran, so its file was not taken: try again.'], true);
        return null;
    }
    return ran;
}

// The selected area's P line placed; a P line added before it keeps the area selected.
// Whether the row holds an area is lensdraft's to say.
async function placeCamera() {
    const state = page.state;
    if (state.selected < 0)
        return;
    const selected = state.selected;
    const ran = await runLensdraft(selected + 1);
    if (!ran)
        return;
    const lines = T.splitLines(T.bytesToText(ran.bytes));
    state.selected = selected + (lines.length - state.lines.length);
    page.setLines(lines, { record: true });
}

async function draftAreas() {
    const ran = await runLensdraft(0);
    if (!ran)
        return;
    page.state.selected = -1;
    page.setLines(T.splitLines(T.bytesToText(ran.bytes)), { record: true });
}

// The buttons and the note; from: the page's state and its way of setting the lines.
function draftTools(from, button) {
    page = from;
    return element('div', { class: 'tools', id: 'draft-tools' },
        button('place-camera', 'Place camera', placeCamera), button('draft-areas', 'Draft areas', draftAreas), note);
}

export { draftTools, reportLines };

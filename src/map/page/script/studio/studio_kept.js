// The edits kept in the browser, as the studio offers them: those kept for the bytes opened
// come back, those kept for an earlier version of the file are offered with a button that
// applies them; a note says which.
import { element } from '../shared/dom.js';
import * as files from './studio_files.js';

const storedNote = element('p', { id: 'stored-note' });
const otherButton = element('button', { id: 'apply-kept', type: 'button', hidden: '' }, 'Apply the kept edits');
// other: the edits kept for an earlier version, with the key they are kept under.
const state = { other: null };

// The edits kept for the files as opened ({ area, switches }), or null; those kept for other
// bytes of the same name are offered instead.
function restoreKept(page) {
    const found = files.restore(page);
    const kept = found.kept;
    state.other = kept ? null : found.other && { ...found.other, key: found.otherKey };
    storedNote.textContent = kept ? 'Your edits of ' + page.areaName + ' were kept in this browser; \u201cDiscard edits\u201d goes back to the file.'
        : state.other ? 'The edits kept for an earlier version of ' + page.areaName + ' were not applied: the file opened as it is on disk.' : '';
    otherButton.hidden = !state.other;
    return kept;
}

// The edits kept for an earlier version, taken to be applied: they are kept no more under
// their old key. Null when none is offered.
function takeOther(page) {
    const other = state.other;
    if (!other)
        return null;
    state.other = null;
    otherButton.hidden = true;
    files.forget(page, other.key);
    storedNote.textContent = 'The edits kept for an earlier version of ' + page.areaName + ' are applied; undo takes them back.';
    return other;
}

// Discard edits: nothing is kept for the files as opened.
function forgetKept(page) {
    files.forget(page);
    storedNote.textContent = '';
}

export { storedNote, otherButton, restoreKept, takeOther, forgetKept };

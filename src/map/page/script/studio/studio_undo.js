// The steps of the studio's undo: typing in the text joins the step before it while it goes
// on in one burst within a word, and an undone or redone step puts the caret where the text
// changed.
import * as T from './studio_text.js';

// Typing after a pause this long starts a step of its own.
const BurstGap = 1000;

// A step of typing: kind is 'insert' or 'delete' (from the input event's type), typed
// the text it put in, at the time it came. It joins the last step when that was typing
// of the same kind less than BurstGap before, and it does not begin a new word or line.
function recordTyping(history, state, kind, typed, at) {
    const last = history.typing;
    const startsWord = kind === 'insert' && (/^[\r\n]/.test(typed) || (/^\S/.test(typed) && last && /\s$/.test(last.typed)));
    const joins = last && T.canUndo(history) && !T.canRedo(history) && last.kind === kind &&
        at - last.at < BurstGap && !startsWord && kind !== 'other';
    if (joins)
        T.replaceLast(history, state);
    else
        T.record(history, state);
    history.typing = { kind, typed: typed || '', at };
}

// Any other edit: a step of its own, which also ends a burst of typing.
function recordEdit(history, state) {
    T.record(history, state);
    history.typing = null;
}

function undo(history) {
    history.typing = null;
    return T.undo(history);
}

function redo(history) {
    history.typing = null;
    return T.redo(history);
}

// Where the caret goes in the text after, once before became after: the end of what
// changed, as offsets in after.
function changedPlace(before, after) {
    let start = 0;
    const shorter = Math.min(before.length, after.length);
    while (start < shorter && before[start] === after[start])
        ++start;
    let end = 0;
    while (end < shorter - start && before[before.length - 1 - end] === after[after.length - 1 - end])
        ++end;
    return { start, end: after.length - end };
}

export { recordTyping, recordEdit, undo, redo, changedPlace, BurstGap };

// Undo and redo over the area file's rows. A state is the rows, the selection and the
// switches; a step keeps only the rows that differ, between the rows at the start and the
// end that both sides share, so that the history of a file of a million rows costs what the
// edits touched, not the file once for each edit. A drag gives one step.
function newHistory(state) {
    return { current: state, back: [], forward: [] };
}

function sameRow(a, b) {
    return a === b || (a.text === b.text && a.end === b.end);
}

// How many rows at the start (head) and, after those, at the end (tail) two lists of rows
// share.
function sharedEnds(before, after) {
    const shorter = Math.min(before.length, after.length);
    let head = 0;
    while (head < shorter && sameRow(before[head], after[head]))
        ++head;
    let tail = 0;
    while (tail < shorter - head && sameRow(before[before.length - 1 - tail], after[after.length - 1 - tail]))
        ++tail;
    return { head, tail };
}

// The step that makes the rows of state `to` from those of state `from`.
function stepBetween(from, to) {
    const { head, tail } = sharedEnds(from.lines, to.lines);
    return { head, tail, rows: to.lines.slice(head, to.lines.length - tail), selected: to.selected, switches: to.switches };
}

function takeStep(state, step) {
    const lines = state.lines;
    return {
        lines: lines.slice(0, step.head).concat(step.rows, lines.slice(lines.length - step.tail)),
        selected: step.selected, switches: step.switches,
    };
}

function record(history, state) {
    history.back.push(stepBetween(state, history.current));
    history.current = state;
    history.forward = [];
}

// The last step recorded, made to end in state instead (a burst of typing goes on).
function replaceLast(history, state) {
    const older = takeStep(history.current, history.back.pop());
    history.back.push(stepBetween(state, older));
    history.current = state;
}

function undo(history) {
    return move(history, history.back, history.forward);
}

function redo(history) {
    return move(history, history.forward, history.back);
}

function move(history, from, to) {
    if (!from.length)
        return null;
    const state = takeStep(history.current, from.pop());
    to.push(stepBetween(state, history.current));
    history.current = state;
    return state;
}

function current(history) {
    return history.current;
}

// Whether there is a step to undo, and one to redo.
function canUndo(history) {
    return history.back.length > 0;
}

function canRedo(history) {
    return history.forward.length > 0;
}

export { newHistory, record, replaceLast, undo, redo, current, canUndo, canRedo, sharedEnds };

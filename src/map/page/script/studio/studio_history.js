// Undo and redo: whole states, the area file being small; a drag gives one step.
function newHistory(state) {
    return { done: [state], undone: [] };
}

function record(history, state) {
    history.done.push(state);
    history.undone = [];
}

function undo(history) {
    if (history.done.length < 2)
        return null;
    history.undone.push(history.done.pop());
    return history.done[history.done.length - 1];
}

function redo(history) {
    if (!history.undone.length)
        return null;
    const state = history.undone.pop();
    history.done.push(state);
    return state;
}

function current(history) {
    return history.done[history.done.length - 1];
}

export { newHistory, record, undo, redo, current };

// A long list in a scrolling box that holds elements only for the rows in sight, so that a
// list of twenty thousand shots costs as little as one of twenty. Rows are of one height;
// Tab, the arrows, Page Up and Down, Home and End walk the rows, Enter picks one.
import { element } from './dom.js';

// Rows drawn beyond each edge of the box, so that a short scroll shows no gap.
const Spare = 8;

// makeRow() makes an empty row element, fill(row, index) shows row index in it and
// pick(index) answers Enter and clicks; head, if given, is a row of column heads that
// stays at the top. The list's element is box, with the id and class given; show(count)
// sets the number of rows and draws them again, as after new data; focus(index) moves the
// focus to a row, scrolled into sight.
function makeVirtualList({ id, className, label, rowHeight, head, makeRow, fill, pick }) {
    const rows = element('div', { class: 'virtual-rows', role: 'presentation' });
    const spacer = element('div', { class: 'virtual-spacer', role: 'presentation' }, rows);
    const box = element('div', { id, class: 'virtual-box ' + className, role: 'grid', 'aria-label': label, 'aria-rowcount': '0' }, spacer);
    const headHeight = head ? rowHeight : 0;
    if (head)
        box.prepend(head);
    const state = { count: 0, first: 0, focused: -1 };

    function drawRows() {
        const shown = Math.ceil((box.clientHeight || rowHeight * 12) / rowHeight) + 2 * Spare;
        const first = Math.max(0, Math.min(Math.floor(box.scrollTop / rowHeight) - Spare, state.count - shown));
        const count = Math.min(shown, state.count);
        while (rows.children.length < count)
            rows.append(makeRow());
        while (rows.children.length > count)
            rows.lastChild.remove();
        state.first = first;
        rows.style.transform = 'translateY(' + first * rowHeight + 'px)';
        // One row takes Tab into the list: the one last focused, else the first in sight.
        const entry = state.focused >= first && state.focused < first + count ? state.focused : first;
        for (let j = 0; j < count; ++j) {
            const row = rows.children[j];
            const index = first + j;
            row.dataset.index = String(index);
            row.setAttribute('aria-rowindex', String(index + 1));
            row.tabIndex = index === entry ? 0 : -1;
            fill(row, index);
        }
        const focusedRow = rowOf(state.focused);
        if (focusedRow && box.contains(document.activeElement) && document.activeElement !== focusedRow)
            focusedRow.focus({ preventScroll: true });
    }

    function rowOf(index) {
        const j = index - state.first;
        return j >= 0 && j < rows.children.length ? rows.children[j] : null;
    }

    function show(count) {
        state.count = count;
        state.focused = Math.min(state.focused, count - 1);
        spacer.style.height = count * rowHeight + 'px';
        box.setAttribute('aria-rowcount', String(count));
        drawRows();
    }

    // Scrolls the box just enough for row index to be in sight.
    function reveal(index, centred) {
        const top = index * rowHeight;
        const height = box.clientHeight - headHeight;
        if (top >= box.scrollTop && top + rowHeight <= box.scrollTop + height)
            return;
        box.scrollTop = centred ? top - (height - rowHeight) / 2 : top < box.scrollTop ? top : top + rowHeight - height;
        drawRows();
    }

    function focusRow(index) {
        state.focused = Math.max(0, Math.min(index, state.count - 1));
        reveal(state.focused, false);
        drawRows();
        rowOf(state.focused)?.focus({ preventScroll: true });
    }

    box.addEventListener('scroll', drawRows);
    box.addEventListener('focusin', (event) => {
        const row = event.target.closest('[data-index]');
        if (row)
            state.focused = Number(row.dataset.index);
    });
    box.addEventListener('click', (event) => {
        const row = event.target.closest('[data-index]');
        if (row)
            pick(Number(row.dataset.index));
    });
    box.addEventListener('keydown', (event) => {
        const row = event.target.closest('[data-index]');
        if (!row || event.altKey || event.ctrlKey || event.metaKey)
            return;
        const index = Number(row.dataset.index);
        const page = Math.max(1, Math.floor(box.clientHeight / rowHeight) - 1);
        const steps = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page };
        let to = null;
        if (event.key === 'Enter' || event.key === ' ')
            pick(index);
        else if (event.key in steps)
            to = index + steps[event.key];
        else if (event.key === 'Home')
            to = 0;
        else if (event.key === 'End')
            to = state.count - 1;
        // Tab goes on to the next row, and past the last one out of the list.
        else if (event.key === 'Tab' && (event.shiftKey ? index > 0 : index < state.count - 1))
            to = index + (event.shiftKey ? -1 : 1);
        else
            return;
        event.preventDefault();
        event.stopPropagation();
        if (to !== null)
            focusRow(to);
    });
    window.addEventListener('resize', drawRows);
    return { box, show, reveal, focus: focusRow, redraw: drawRows };
}

export { makeVirtualList };

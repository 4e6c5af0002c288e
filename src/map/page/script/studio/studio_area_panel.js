// The studio's area panel: the list of the area file's areas, as the last run's rows give
// them, and the selected area's numbers as written, each typed exactly; a number the reader
// would not take is refused with lensmith's own error line.
import { data } from '../shared/page_data.js';
import { element } from '../shared/dom.js';
import { makeVirtualList } from '../shared/virtual_list.js';
import * as T from './studio_text.js';
import * as R from './studio_record.js';
import * as A from './studio_areas.js';
import * as Rows from './studio_rows.js';
import * as files from './studio_files.js';
import { errorLineOf } from './studio_error_view.js';

// selected: the row selected, as last shown; pick(row) selects one; lines() gives the lines
// on show, write(lines, row) puts a typed number's new lines in their place.
const state = { selected: -1, pick: () => {}, lines: () => null, write: () => {} };

const areaList = makeVirtualList({
    id: 'area-list', className: 'area-list', rowHeight: 20,
    label: 'Areas: \u2191 \u2193 select, Delete deletes, Ctrl+D duplicates, Alt+\u2191 Alt+\u2193 move the line',
    makeRow: () => element('div', { class: 'area-row', role: 'row' }, element('span', { class: 'swatch' }), document.createTextNode('')),
    fill: fillAreaRow, pick: (i) => state.pick(Rows.areaRows()[i]),
});
const numbers = element('div', { id: 'numbers' });
const selectedTitle = element('h2', { id: 'selected-title' }, 'No area selected');

function startPanel(pick, lines, write) {
    state.pick = pick;
    state.lines = lines;
    state.write = write;
}

function fillAreaRow(row, i) {
    const r = Rows.areaRows()[i];
    row.dataset.row = String(r);
    row.classList.toggle('selected', r === state.selected);
    const drawn = data.areas[i];
    row.firstChild.style.background = drawn && drawn.line === r + 1 && drawn.camera >= 0 ? data.cameras[drawn.camera].colour : '#8c8c8c';
    const line = Rows.rowsLines()[r];
    row.lastChild.textContent = 'line ' + (r + 1) + ': ' + (line ? T.shownBytes(line.text) : '');
}

// The list and the numbers for the rows of the last run, with row selected.
function showAreas(selected) {
    state.selected = selected;
    areaList.show(Rows.areaRows().length);
    showNumbers();
}

// Another row selected: the list marks it, kept in sight, and the numbers are its.
function showSelected(selected) {
    state.selected = selected;
    const at = Rows.areaRows().indexOf(selected);
    if (at >= 0)
        areaList.reveal(at, false);
    areaList.redraw();
    showNumbers();
}

// The list's row of the k-th area takes the focus, when the list has it.
function focusArea(k) {
    if (areaList.box.contains(document.activeElement))
        areaList.focus(k);
}

function showNumbers() {
    const area = Rows.selectedArea(state.selected);
    if (!area || !Rows.rowsLines()) {
        numbers.replaceChildren();
        selectedTitle.textContent = 'No area selected';
        return;
    }
    selectedTitle.textContent = 'Line ' + area.number + ': ' + (area.kind === 'box' ? 'a box' : 'a sphere') + (area.stayIndex >= 0 ? ', with the P line ' + (area.stayIndex + 1) : '');
    const rows = Rows.rows();
    const lines = Rows.rowsLines();
    const parts = [];
    // A point's numbers, or the radius, in a row of their own: name, the row r they are
    // written in, and the slots of its values with the labels of their fields.
    const group = (name, r, slots, labels) => {
        const texts = A.numberTexts(lines, rows, r);
        parts.push(element('div', { class: 'triple' }, element('span', {}, name), ...slots.map((slot, k) => {
            const full = labels[k] ? name + ' ' + labels[k] : name;
            const input = element('input', { 'data-name': full, 'aria-label': full, size: '7', value: texts[slot] || '' });
            input.addEventListener('change', () => typedNumber(input, r, slot));
            return element('label', {}, labels[k], input);
        })));
    };
    const axes = ['x', 'y', 'z'];
    if (area.kind === 'box') {
        group('first', area.index, [0, 1, 2], axes);
        group('second', area.index, [3, 4, 5], axes);
    } else {
        group('centre', area.index, [0, 1, 2], axes);
        group('radius', area.index, [3], ['']);
    }
    if (area.stayIndex >= 0) {
        group('stay', area.stayIndex, [0, 1, 2], axes);
        group('view', area.stayIndex, [3, 4, 5], axes);
    }
    numbers.replaceChildren(...parts);
}

// A number typed in a field: the reader reads it alone first; one it takes is written into
// its span exactly as typed, unless the text changed meanwhile.
async function typedNumber(input, r, slot) {
    const typed = input.value;
    const lines = state.lines();
    const rows = Rows.rows();
    input.removeAttribute('aria-invalid');
    input.title = '';
    const why = await refusal(typed);
    if (why) {
        input.setAttribute('aria-invalid', 'true');
        input.title = why;
        numbers.dataset.refused = why;
        return;
    }
    delete numbers.dataset.refused;
    if (state.lines() !== lines || Rows.rows() !== rows || !Rows.rowsCurrent(lines))
        return;
    const texts = [];
    texts[slot] = T.typedBytes(typed);
    state.write(A.writeNumbers(lines, rows, r, texts), r);
}

// Why the reader would not take a typed number, or '' when it would: the module reads it as
// the first number of a P line's stay point. Blanks, commas, parentheses and line ends part
// the words and numbers of a row, so no number holds them.
async function refusal(typed) {
    if (typed === '' || /[ ,()\r\n\x1a]/.test(typed))
        return 'a number is one word, without blanks, commas or parentheses';
    const bytes = T.typedBytes(typed);
    const ran = await files.probe(T.textToBytes('P (' + bytes + ',0,0)\r\n'));
    if (ran.stopped)
        return 'the reading was stopped';
    const record = ran.record ? R.readRecord(ran.record) : null;
    if (!record || record.rows.count < 1 || R.rowFailed(record.rows, 0))
        return errorLineOf(ran) || 'the reader does not take it';
    const [from, to] = R.span(record.rows, 0, 2);
    if (from !== 3 || to !== 3 + bytes.length)
        return 'the reader takes only part of it as a number';
    return '';
}

export { areaList, numbers, selectedTitle, startPanel, showAreas, showSelected, focusArea };

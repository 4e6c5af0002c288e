// The studio's model of the area file's text, in one place for the studio's modules: the
// bytes read as lensmith's area reader reads them, the edits that rewrite only the words
// they change, and the history of the edits for undo and redo.
export { Unset, bytesToText, textToBytes, consoleLineText, splitLines, joinLines, readReal, readLines, readAreas, locateError } from './studio_text_read.js';
export {
    numberText, tripleText, setBox, setBoxWords, setSphere, setStay, insertLines, deleteLine, duplicateLine,
    moveLine, fromEditedText, shownText,
} from './studio_text_edit.js';
export { newHistory, record, undo, redo, current } from './studio_history.js';

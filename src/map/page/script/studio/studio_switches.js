// The studio's switches: their boxes and fields and the arguments they give the run, as
// typed; what they mean is the run's to say (its record).
import { element } from '../shared/dom.js';

const SwitchLetters = ['C', 'T', 'P', 'V'];

const switchBoxes = Object.fromEntries(SwitchLetters.map((letter) => [letter, element('input', { type: 'checkbox', id: 'switch-' + letter })]));
const entityInput = element('input', { id: 'switch-E', size: '5', placeholder: '1' });
const timeInput = element('input', { id: 'switch-L', size: '5', placeholder: '1' });

function switchRow() {
    return element('div', { id: 'switches' },
        ...SwitchLetters.map((letter) => element('label', {}, switchBoxes[letter], '/' + letter)),
        element('label', {}, '/E', entityInput), element('label', {}, '/L', timeInput));
}

// The switches as arguments, in the order of the page.
function switchArguments() {
    const args = SwitchLetters.filter((letter) => switchBoxes[letter].checked).map((letter) => '/' + letter);
    if (entityInput.value !== '')
        args.push('/E' + entityInput.value);
    if (timeInput.value !== '')
        args.push('/L' + timeInput.value);
    return args;
}

function applySwitches(args) {
    for (const letter of SwitchLetters)
        switchBoxes[letter].checked = args.includes('/' + letter);
    const valueOf = (letter) => (args.find((arg) => arg.startsWith('/' + letter)) || '').slice(2);
    entityInput.value = valueOf('E');
    timeInput.value = valueOf('L');
}

function onSwitchChange(changed) {
    for (const input of [...Object.values(switchBoxes), entityInput, timeInput])
        input.addEventListener('change', changed);
}

export { switchRow, switchArguments, applySwitches, onSwitchChange };

// The studio's player controls, the previous and next cut, play, and the playing speed; and
// the question asked of a file whose name does not tell what it is.
import { element } from '../shared/dom.js';
import * as player from '../shared/player.js';
import { tidyLine } from './studio_error_text.js';

const Speeds = [0.25, 0.5, 1, 2, 4, 8];

const playButton = element('button', { id: 'play', type: 'button', title: 'Play or pause (space bar)' }, 'Play');
const previousButton = element('button', { id: 'previous-cut', type: 'button', title: 'Previous cut (left arrow)' }, '\u25c0 Cut');
const nextButton = element('button', { id: 'next-cut', type: 'button', title: 'Next cut (right arrow)' }, 'Cut \u25b6');
const speedChoices = element('div', { id: 'speed', class: 'choices', role: 'group', 'aria-label': 'Playing speed' },
    ...Speeds.map((speed) => element('button', { type: 'button', 'data-value': String(speed), 'aria-pressed': speed === 1 ? 'true' : 'false' }, speed + '\u00d7')));
const controls = element('div', { class: 'controls' }, previousButton, playButton, nextButton, speedChoices);
const question = element('div', { id: 'question', role: 'alertdialog', hidden: '' });

function listenToControls() {
    player.onPlaying((playing) => { playButton.textContent = playing ? 'Pause' : 'Play'; });
    playButton.addEventListener('click', () => player.setPlaying(!player.state.playing));
    previousButton.addEventListener('click', () => player.jumpToCut(false));
    nextButton.addEventListener('click', () => player.jumpToCut(true));
    speedChoices.addEventListener('click', (event) => {
        const choice = event.target.closest('[data-value]');
        if (!choice)
            return;
        for (const other of speedChoices.children)
            other.setAttribute('aria-pressed', other === choice ? 'true' : 'false');
        player.setSpeed(Number(choice.dataset.value));
    });
}

// What a file is whose name does not tell: the user answers 'ls', 'area', or null to
// leave it out.
function askKind(file) {
    return new Promise((resolve) => {
        const answer = (kind) => {
            const made = element('button', { id: 'answer-' + (kind || 'none'), type: 'button' },
                kind === 'ls' ? 'The LS file' : kind === 'area' ? 'The area file' : 'Neither: leave it');
            made.addEventListener('click', () => {
                question.hidden = true;
                question.replaceChildren();
                resolve(kind);
            });
            return made;
        };
        question.replaceChildren(
            element('span', {}, 'What is ' + tidyLine(file.name) + '? Its name ends in neither .ls nor .zdf. '),
            answer('ls'), answer('area'), answer(null));
        question.hidden = false;
        question.querySelector('#answer-ls').focus();
    });
}

export { controls, question, listenToControls, askKind };

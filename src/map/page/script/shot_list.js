// The lists beside the film: every shot with its start, length, camera and what it looks
// at, the current one marked and kept in sight, and the checks' findings.
Lensmap.define('shot_list', (need) => {
    const data = need('page_data');
    const { element } = need('dom');
    const { timeText } = need('film');
    const { cameraColour, cameraName, lookName } = need('names');
    const body = element('tbody');
    const box = element('div', { id: 'shot-box' },
        element('table', { id: 'shots' },
            element('thead', {}, element('tr', {}, ...['Shot', 'Start', 'Length', 'Camera', 'Looks at'].map((h) => element('th', {}, h)))),
            body));
    const checkList = element('ul', { id: 'checks' });
    let current = 0;
    let seekTo = null;

    // One listener for all the rows, however many shots there are.
    body.addEventListener('click', (event) => {
        const row = event.target.closest('tr');
        if (row && seekTo)
            seekTo(data.shots[Number(row.dataset.shot) - 1].start);
    });

    // The rows and the findings, made again for new shots; seek(t) when one is clicked. A
    // shot marked changed is new since the shots before.
    function build(seek) {
        seekTo = seek;
        body.replaceChildren();
        checkList.replaceChildren();
        data.shots.forEach((shot, i) => {
            const swatch = element('span', { class: 'swatch', style: 'background:' + cameraColour(shot.camera) });
            const row = element('tr', { 'data-shot': String(i + 1) },
                element('td', {}, String(i + 1)),
                element('td', {}, shot.time),
                element('td', {}, shot.length.toFixed(2) + ' s'),
                element('td', {}, swatch, cameraName(shot.camera)),
                element('td', {}, lookName(shot)));
            row.title = shot.lines || 'the CAM file\u2019s header lines';
            if (shot.changed)
                row.classList.add('changed');
            body.append(row);
        });
        for (const check of data.shotChecks) {
            // The line that counts the rest of a kind has no shot and no time.
            if (check.shot === null) {
                checkList.append(element('li', { class: 'shot-check more' }, check.text));
                continue;
            }
            body.children[check.shot].classList.add('flagged');
            const item = element('li', { class: 'shot-check' }, timeText(check.time) + ': ' + check.text);
            item.addEventListener('click', () => seek(check.time));
            checkList.append(item);
        }
        for (const check of data.areaChecks)
            checkList.append(element('li', { class: 'area-check' }, check));
        if (!checkList.children.length)
            checkList.append(element('li', {}, 'No findings.'));
    }

    function markCurrent(shotIndex) {
        if (shotIndex === current && body.children[current]?.classList.contains('current'))
            return;
        body.children[current]?.classList.remove('current');
        const row = body.children[shotIndex];
        row.classList.add('current');
        current = shotIndex;
        if (row.offsetTop < box.scrollTop || row.offsetTop + row.offsetHeight > box.scrollTop + box.clientHeight)
            box.scrollTop = row.offsetTop - box.clientHeight / 2;
    }

    return { box, checkList, build, markCurrent };
});

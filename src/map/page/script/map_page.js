// The map page: its parts laid out, the moment shown on every one of them, and the keys,
// buttons and address that drive the film.
Lensmap.define('map_page', (need) => {
    const data = need('page_data');
    const shots = data.shots;
    const { element } = need('dom');
    const film = need('film');
    const { cameraName, lookName, looksAtFlight } = need('names');
    const planView = need('plan_view');
    const { drawViewNow } = need('plan_drawing');
    const { listenToView } = need('view_gestures');
    const eye = need('eye_view');
    const timeline = need('timeline');
    const shotList = need('shot_list');
    const player = need('player');
    const Speeds = [0.25, 0.5, 1, 2, 4, 8];

    const topView = planView.makeView(element('canvas', { id: 'top-canvas' }), [0, 1]);
    const sideView = planView.makeView(element('canvas', { id: 'side-canvas' }), [planView.longerAxis(), 2]);
    const views = [topView, sideView];
    const now = element('div', { id: 'now' });
    const playButton = element('button', { id: 'play', type: 'button', title: 'Play or pause (space bar)' }, 'Play');
    const previousButton = element('button', { id: 'previous-cut', type: 'button', title: 'Previous cut (left arrow)' }, '\u25c0 Cut');
    const nextButton = element('button', { id: 'next-cut', type: 'button', title: 'Next cut (right arrow)' }, 'Cut \u25b6');
    const fitButton = element('button', { id: 'fit', type: 'button', title: 'Show everything' }, 'Fit');
    const speedSelect = element('select', { id: 'speed', title: 'Playing speed' });
    for (const speed of Speeds)
        speedSelect.append(element('option', { value: String(speed) }, speed + '\u00d7'));
    speedSelect.value = '1';
    const axisSelect = element('select', { id: 'side-axis', title: 'The side view shows this axis against z' });
    axisSelect.append(element('option', { value: '0' }, 'x against z'), element('option', { value: '1' }, 'y against z'));
    axisSelect.value = String(planView.longerAxis());
    const timeLabel = element('output', { id: 'time' });

    function buildPage() {
        const files = data.lsName + ' with ' + data.areaName + ', switches: ' + data.switches;
        document.body.append(
            element('header', {},
                element('h1', {}, 'Lensmap'),
                element('p', { class: 'files' }, files),
                element('p', { class: 'summary' }, data.summary)),
            element('main', {},
                element('section', { id: 'views' },
                    element('div', { class: 'view', id: 'top-view' },
                        element('div', { class: 'view-head' }, element('span', {}, 'From above: x right, y up'), fitButton),
                        topView.canvas),
                    element('div', { class: 'view', id: 'side-view' },
                        element('div', { class: 'view-head' }, element('span', {}, 'From the side:'), axisSelect),
                        sideView.canvas)),
                element('aside', {},
                    element('div', { id: 'eye' }, element('div', { class: 'view-head' }, 'Camera\u2019s eye'), eye.canvas, eye.note),
                    now),
                element('section', { id: 'player' },
                    element('div', { class: 'controls' }, previousButton, playButton, nextButton, speedSelect, timeLabel),
                    timeline.canvas),
                element('section', { id: 'lists' },
                    element('div', {}, element('h2', {}, 'Shots'), shotList.box),
                    element('div', {}, element('h2', {}, 'Checks'), shotList.checkList))));
        shotList.build(player.seek);
    }

    function sizeCanvases() {
        views.forEach(planView.resize);
        timeline.resize();
    }

    // The moment at time t, on every part of the page.
    function drawMoment(t) {
        const shotIndex = film.shotAt(shots, t);
        const shot = shots[shotIndex];
        const position = film.positionAt(data.path, t) || [0, 0, 0];
        const flight = film.flightAt(data.flights, t);
        const target = film.targetAt(data, shot, t);
        const text = film.timeText(t);
        now.dataset.time = text;
        now.dataset.shot = String(shotIndex + 1);
        now.dataset.camera = shot.cameraText;
        now.dataset.look = shot.look;
        now.textContent = text + ' s \u2014 shot ' + (shotIndex + 1) + ' of ' + shots.length + ', ' +
            cameraName(shot.camera) + ', looking at ' + lookName(shot) + (looksAtFlight(shot, flight) ? '; projectile ' + flight.entity + ' tracked' : '');
        timeLabel.textContent = text;
        shotList.markCurrent(shotIndex);
        for (const view of views)
            drawViewNow(view, shot, position, flight, target);
        eye.draw(shot, position, flight, target);
        timeline.draw(t);
    }

    function listen() {
        player.onMoment(drawMoment);
        player.onPlaying((playing) => { playButton.textContent = playing ? 'Pause' : 'Play'; });
        views.forEach((view) => listenToView(view, player.show));
        timeline.listen(player.seek);
        playButton.addEventListener('click', () => player.setPlaying(!player.state.playing));
        previousButton.addEventListener('click', () => player.jumpToCut(false));
        nextButton.addEventListener('click', () => player.jumpToCut(true));
        fitButton.addEventListener('click', () => { views.forEach(planView.fit); player.show(); });
        speedSelect.addEventListener('change', () => player.setSpeed(Number(speedSelect.value)));
        axisSelect.addEventListener('change', () => {
            sideView.axes = [Number(axisSelect.value), 2];
            planView.fit(sideView);
            player.show();
        });
        document.addEventListener('keydown', (event) => {
            const tag = event.target.tagName;
            if (tag === 'SELECT' || tag === 'INPUT' || event.altKey || event.ctrlKey || event.metaKey)
                return;
            if (event.key === ' ') {
                event.preventDefault();
                player.setPlaying(!player.state.playing);
            } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
                event.preventDefault();
                player.jumpToCut(event.key === 'ArrowRight');
            }
        });
        window.addEventListener('hashchange', () => {
            if (player.addressMoved() && player.openFragment())
                player.show();
        });
        window.addEventListener('resize', () => { sizeCanvases(); player.show(); });
    }

    buildPage();
    sizeCanvases();
    listen();
    player.openFragment();
    player.show();
    return { views };
});

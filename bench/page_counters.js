// The page benchmark's figures, put into the page by bench/page.sh after the page's own
// script: how long after the page's start its first frame stood drawn, and, with
// "?moments=N" in the address, N moments after the first drawn a frame at 60 a second apart
// at 8x, with how long they took. They are drawn in one loop: under the browser's virtual
// time the clock stands still between tasks.
(() => {
    const figures = document.createElement('div');
    figures.id = 'bench';
    figures.dataset.firstFrameMs = performance.now().toFixed(0);
    const wanted = /[?&]moments=([0-9]+)/.exec(location.search);
    if (wanted) {
        const player = Lensmap.need('player');
        const count = Number(wanted[1]);
        let total = 0;
        let longest = 0;
        let overFrame = 0;
        for (let i = 0; i < count; ++i) {
            player.state.time = player.clampTime(player.state.time + 8 / 60);
            const begin = performance.now();
            player.show();
            const took = performance.now() - begin;
            total += took;
            longest = Math.max(longest, took);
            overFrame += took > 1000 / 60;
        }
        figures.dataset.draws = String(count);
        figures.dataset.drawMs = (count ? total / count : 0).toFixed(2) + ' ' + longest.toFixed(2) + ' ' + overFrame;
    }
    document.body.append(figures);
})();

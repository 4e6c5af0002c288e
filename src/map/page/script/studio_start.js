// The studio's start, the last of its script's files. On the page it makes the studio; run
// as the page's worker, where there is no document, it starts the worker's part.
if (typeof document === 'undefined')
    Lensmap.need('studio_worker').start();
else
    Lensmap.need('studio_page');

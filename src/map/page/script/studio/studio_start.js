// The studio's start, the entry of its script. On the page it makes the studio; run as the
// page's worker, where there is no document, it starts the worker's part. Each part is
// imported only where it runs, so that neither makes the other's modules.
if (typeof document === 'undefined')
    import('./studio_worker.js').then((worker) => worker.start());
else
    import('./studio_page.js');

// The run's data, as lensmap wrote it into the page: read once, shared by every module.
Lensmap.define('page_data', (need) => {
    const { readPageData } = need('data_format');
    return readPageData(JSON.parse(document.getElementById('lensmap-data').textContent));
});

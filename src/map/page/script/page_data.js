// The run's data, as lensmap wrote it into the page: read once, shared by every module.
Lensmap.define('page_data', (need) => {
    const { readPageData } = need('data_format');
    const written = document.getElementById('lensmap-data');
    const data = readPageData(JSON.parse(written.textContent));
    // For hours of play the text is megabytes, which the page never reads again.
    written.textContent = '';
    return data;
});

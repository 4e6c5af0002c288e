// lensmith's lines as the studio shows them: a line that quotes a file of another kind (a
// program, a picture) would fill the page with its bytes, so runs of unprintable characters
// become a mark that counts them, and a line too long to read is cut, with the count of what
// was left out.

const LongestShown = 160;
// Control characters, the replacement of a byte that is no UTF-8, and the unassigned
// and private characters that such bytes come out as.
const Unprintable = /[\u0000-\u0008\u000b-\u001f\u007f-\u009f\ufffd\ue000-\uf8ff]+/g;

function tidyLine(line) {
    const marked = line.replace(Unprintable, (run) => '\u27e8' + run.length + ' unprintable\u27e9');
    if (marked.length <= LongestShown)
        return marked;
    return marked.slice(0, LongestShown) + '\u2026 \u27e8' + (marked.length - LongestShown) + ' more characters\u27e9';
}

export { tidyLine, LongestShown };

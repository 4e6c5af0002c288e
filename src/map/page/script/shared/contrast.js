// Colours that stay readable: the contrast between two colours as the web's accessibility
// rules measure it, a camera's colour darkened until its text reads on white, and the
// highlight of the active camera, which keeps 3:1 against white and every area colour by
// being two colours, a dark core on a white edge.
const Highlight = { core: '#9a0050', edge: '#ffffff' };
const TextContrast = 4.5;

function channels(hex) {
    return [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16) / 255);
}

function luminance(hex) {
    const [r, g, b] = channels(hex).map((c) => (c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)));
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a, b) {
    const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (high + 0.05) / (low + 0.05);
}

// The contrast of the highlight against a colour it lies on: its better part's.
function highlightContrast(hex) {
    return Math.max(contrast(Highlight.core, hex), contrast(Highlight.edge, hex));
}

// The colour darkened in steps until text in it reads on the background.
function readableOn(hex, background) {
    let rgb = channels(hex);
    let text = hex;
    for (let step = 0; step < 20 && contrast(text, background) < TextContrast; ++step) {
        rgb = rgb.map((c) => c * 0.9);
        text = '#' + rgb.map((c) => Math.round(c * 255).toString(16).padStart(2, '0')).join('');
    }
    return text;
}

export { Highlight, TextContrast, luminance, contrast, highlightContrast, readableOn };

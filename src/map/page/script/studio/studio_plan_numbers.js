// The studio's film in lensmap's words: the unset point, and numbers, points and times as
// lensmap's page writes them.
const Unset = 9457864;

function isUnset(point) {
    return point.some((v) => v === Unset);
}

function samePoint(a, b) {
    return a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
}

// A number as its shortest text, a rounded one without trailing zeros; no "-0".
function shortNumber(value) {
    return Object.is(value, -0) ? '0' : String(value);
}

function roundedNumber(value, decimals) {
    let text = value.toFixed(decimals);
    if (text.includes('.'))
        text = text.replace(/0+$/, '').replace(/\.$/, '');
    return /^-[0.]*$/.test(text) ? '0' : text;
}

function pointText(point) {
    return '(' + point.map(shortNumber).join(', ') + ')';
}

function secondsText(seconds) {
    return roundedNumber(seconds, 2) + ' s';
}

export { Unset, isUnset, samePoint, shortNumber, roundedNumber, pointText, secondsText };

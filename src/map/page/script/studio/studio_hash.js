// The hash of a file's bytes, which names the edits kept for them: SHA-256 where the browser
// offers it, else 64-bit FNV-1a, in hexadecimal with the name of its kind.
async function hashOf(bytes) {
    if (typeof crypto !== 'undefined' && crypto.subtle) {
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        return 'sha256:' + Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
    }
    let low = 0x84222325;
    let high = 0xcbf29ce4;
    for (let i = 0; i < bytes.length; ++i) {
        low ^= bytes[i];
        // Times the prime 2^40 + 435, in two 32-bit halves.
        const lowTimes = low * 435;
        const carry = Math.floor(lowTimes / 4294967296);
        high = (high * 435 + (low << 8) + carry) >>> 0;
        low = lowTimes >>> 0;
    }
    return 'fnv1a:' + high.toString(16).padStart(8, '0') + low.toString(16).padStart(8, '0');
}

export { hashOf };

// A headless chromium driven over the DevTools protocol on a pipe: the browser's own
// commands, sent as JSON and answered in order, with no package between. One page, a fresh
// profile, the network closed.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// The chromium the build found, else Debian's.
function browserProgram() {
    return process.env.LENSMITH_CHROMIUM || '/usr/bin/chromium';
}

// size: the window's width and height in pixels.
async function openBrowser({ size = [1600, 1200] } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-profile-'));
    const args = [
        '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--hide-scrollbars', '--remote-debugging-pipe',
        '--user-data-dir=' + profile, '--window-size=' + size.join(','),
    ];
    if (process.getuid && process.getuid() === 0)
        args.push('--no-sandbox');
    const child = spawn(browserProgram(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    child.stderr.on('data', () => {});
    const input = child.stdio[3];
    const output = child.stdio[4];
    const waiting = new Map();
    const listeners = [];
    let next = 1;
    let buffer = '';
    output.on('data', (chunk) => {
        buffer += chunk.toString('utf8');
        let end;
        while ((end = buffer.indexOf('\0')) >= 0) {
            const message = JSON.parse(buffer.slice(0, end));
            buffer = buffer.slice(end + 1);
            if (message.id && waiting.has(message.id)) {
                const { resolve, reject } = waiting.get(message.id);
                waiting.delete(message.id);
                if (message.error)
                    reject(new Error(message.error.message));
                else
                    resolve(message.result);
            } else {
                for (const listener of listeners.slice())
                    listener(message);
            }
        }
    });
    const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
        const id = next++;
        waiting.set(id, { resolve, reject });
        input.write(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }) + '\0');
    });
    // The first event of a kind that passes the test.
    const event = (method, test = () => true) => new Promise((resolve) => {
        const listener = (message) => {
            if (message.method === method && test(message.params)) {
                listeners.splice(listeners.indexOf(listener), 1);
                resolve(message.params);
            }
        };
        listeners.push(listener);
    });
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const page = (method, params) => send(method, params, sessionId);
    await page('Page.enable');
    await page('Runtime.enable');
    return {
        page,
        send,
        event,
        async close() {
            await send('Browser.close').catch(() => {});
            await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.on('exit', resolve)));
            fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

// The value of an expression in the page, awaited when it is a promise.
async function evaluate(browser, expression) {
    const result = await browser.page('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails)
        throw new Error(result.exceptionDetails.exception ? result.exceptionDetails.exception.description : result.exceptionDetails.text);
    return result.result.value;
}

// Waits until the expression is true in the page: on every animation frame, never on a clock.
function waitFor(browser, expression) {
    return evaluate(browser, 'new Promise((resolve) => { const look = () => { if (' + expression + ') resolve(true); else requestAnimationFrame(look); }; look(); })');
}

module.exports = { browserProgram, openBrowser, evaluate, waitFor };

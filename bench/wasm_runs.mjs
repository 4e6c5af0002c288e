// Runs lensmith.wasm through the page's host (src/map/page/script/shared/wasi_host.js) with the LS
// and area files in memory, RUNS times, under node or in headless chromium, and prints the
// time of each run in milliseconds, one a line; the CAM file of the last run goes to CAM.
//
//   node bench/wasm_runs.mjs node MODULE LS ZDF RUNS CAM
//   node bench/wasm_runs.mjs chromium CHROMIUM MODULE LS ZDF RUNS CAM
//
// In chromium the page is served from a loopback port of this script's own, and imports the
// host as a module from there; the page posts its times and the CAM file back, and the
// browser is ended once they are in.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const Root = join(dirname(fileURLToPath(import.meta.url)), '..');
const HostPath = join(Root, 'src', 'map', 'page', 'script', 'shared', 'wasi_host.js');
const Arguments = ['demo.ls', 'out.cam', 'level.zdf', '/T'];

// The runs as the page makes them; the same text runs under node and in the browser.
async function timedRuns(host, moduleBytes, ls, zdf, runs) {
    const module = await WebAssembly.compile(moduleBytes);
    const times = [];
    let last = null;
    for (let k = 0; k < runs; ++k) {
        const begin = performance.now();
        last = host.run(module, Arguments, { 'demo.ls': ls, 'level.zdf': zdf });
        times.push(performance.now() - begin);
    }
    return { times, status: last.status, cam: last.files['out.cam'] };
}

function report(result, camPath) {
    if (result.status !== 0)
        throw new Error('lensmith.wasm ended with status ' + result.status);
    writeFileSync(camPath, result.cam);
    for (const time of result.times)
        console.log(time.toFixed(1));
}

async function underNode([modulePath, lsPath, zdfPath, runs, camPath]) {
    const host = await import(HostPath);
    const result = await timedRuns(host, readFileSync(modulePath), new Uint8Array(readFileSync(lsPath)),
                                   new Uint8Array(readFileSync(zdfPath)), Number(runs));
    report(result, camPath);
}

const PageScript = `
import * as host from '/wasi_host.js';
${timedRuns.toString()}
const Arguments = ${JSON.stringify(Arguments)};
(async () => {
    const fetched = await Promise.all(['module.wasm', 'demo.ls', 'level.zdf'].map((name) => fetch(name).then((answer) => answer.arrayBuffer())));
    const runs = Number(new URLSearchParams(location.search).get('runs'));
    const result = await timedRuns(host, fetched[0], new Uint8Array(fetched[1]), new Uint8Array(fetched[2]), runs);
    await fetch('cam', { method: 'POST', body: result.cam });
    await fetch('result', { method: 'POST', body: JSON.stringify({ times: result.times, status: result.status }) });
})().catch((error) => fetch('result', { method: 'POST', body: JSON.stringify({ failure: String(error && error.stack || error) }) }));
`;

function inChromium([chromium, modulePath, lsPath, zdfPath, runs, camPath]) {
    const files = { '/module.wasm': modulePath, '/demo.ls': lsPath, '/level.zdf': zdfPath, '/wasi_host.js': HostPath };
    const page = `<!DOCTYPE html><meta charset="utf-8"><script type="module">${PageScript}</script>`;
    const profile = mkdtempSync(join(tmpdir(), 'lensmith-bench-chromium-'));
    let browser = null;
    let cam = null;
    return new Promise((resolve, reject) => {
        const server = createServer((request, answer) => {
            const path = request.url.replace(/\?.*/, '');
            if (request.method === 'POST') {
                const parts = [];
                request.on('data', (part) => parts.push(part));
                request.on('end', () => {
                    answer.end();
                    const body = Buffer.concat(parts);
                    if (path === '/cam') {
                        cam = new Uint8Array(body);
                        return;
                    }
                    const result = JSON.parse(body.toString());
                    server.close();
                    // The profile is removed once the browser has let it go.
                    browser.on('exit', () => {
                        if (result.failure)
                            reject(new Error('the page failed: ' + result.failure));
                        else
                            resolve({ ...result, cam });
                    });
                    browser.kill('SIGTERM');
                });
                return;
            }
            if (path !== '/' && !files[path]) {
                answer.statusCode = 404;
                answer.end();
                return;
            }
            const types = { '/': 'text/html', '/module.wasm': 'application/wasm', '/wasi_host.js': 'text/javascript' };
            answer.setHeader('Content-Type', types[path] || 'application/octet-stream');
            answer.end(path === '/' ? page : readFileSync(files[path]));
        });
        server.listen(0, '127.0.0.1', () => {
            const address = `http://127.0.0.1:${server.address().port}/?runs=${runs}`;
            const sandbox = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
            browser = spawn(chromium, ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                ...sandbox, `--user-data-dir=${profile}`, address], { stdio: 'ignore' });
            browser.on('error', reject);
        });
    }).then((result) => report(result, camPath)).finally(() => rmSync(profile, { recursive: true, force: true }));
}

const [where, ...rest] = process.argv.slice(2);
if (where === 'node')
    await underNode(rest);
else if (where === 'chromium')
    await inChromium(rest);
else
    throw new Error('usage: node bench/wasm_runs.mjs node|chromium ...');

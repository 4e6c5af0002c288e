// Runs lensmap.wasm's record run through the page's host (src/map/page/script/shared/wasi_host.js)
// under node, with the LS and area files in memory, RUNS times, and prints the time of each
// run in milliseconds, one a line; the record of the last run goes to RECORD.
//
//   node bench/record_runs.mjs MODULE LS ZDF RUNS RECORD [SWITCH...]
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const Root = join(dirname(fileURLToPath(import.meta.url)), '..');
const HostPath = join(Root, 'src', 'map', 'page', 'script', 'shared', 'wasi_host.js');

const [modulePath, lsPath, zdfPath, runsText, recordPath, ...switches] = process.argv.slice(2);
if (!recordPath)
    throw new Error('usage: node bench/record_runs.mjs MODULE LS ZDF RUNS RECORD [SWITCH...]');
const host = await import(HostPath);
const module = await WebAssembly.compile(readFileSync(modulePath));
const files = { 'demo.ls': new Uint8Array(readFileSync(lsPath)), 'level.zdf': new Uint8Array(readFileSync(zdfPath)) };
const args = ['demo.ls', 'level.zdf', 'out.lensrun', ...switches];
let last = null;
for (let k = 0; k < Number(runsText); ++k) {
    const begin = performance.now();
    last = host.run(module, args, files, 'lensmap');
    console.log((performance.now() - begin).toFixed(1));
}
writeFileSync(recordPath, last.files['out.lensrun'] ?? new Uint8Array());
console.error('status ' + last.status);

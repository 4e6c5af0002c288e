// Runs a WASI module, lensmith.wasm, under node's own WASI as if it were a program of this
// system: node run_wasi.mjs MODULE [ARGUMENTS...]. The module's "." is the working directory
// and "/" the file system's root, so that relative and absolute names mean what they mean to
// lensmith (but for a relative name whose ".." climbs above the working directory, which WASI
// does not let out of it: name such a file by its absolute path); standard input, output and
// error are the process's own, and the exit status is the module's.
import { readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';

const [modulePath, ...args] = process.argv.slice(2);
if (!modulePath) {
    process.stderr.write('usage: node run_wasi.mjs MODULE [ARGUMENTS...]\n');
    process.exit(2);
}
const wasi = new WASI({
    version: 'preview1',
    args: [modulePath, ...args],
    env: {},
    preopens: { '.': process.cwd(), '/': '/' },
    returnOnExit: true,
});
const module = await WebAssembly.compile(readFileSync(modulePath));
// lensmap.wasm's one call of its own, which tells a watching host how far the run has come,
// is answered by no one here.
const imports = wasi.getImportObject();
for (const wanted of WebAssembly.Module.imports(module))
    if (wanted.module === 'lensmap')
        (imports.lensmap = imports.lensmap || {})[wanted.name] = () => {};
const instance = await WebAssembly.instantiate(module, imports);
process.exitCode = wasi.start(instance);

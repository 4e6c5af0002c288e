// The page's host of lensmith.wasm (wasi_host.js) against node's own WASI: on every
// end-to-end case that needs no more than files in one directory, both give the same
// console bytes, exit status and files, and those the case expects. A module whose memory
// cannot grow runs out of it as lensmith does. LENSMITH_WASM_MODULE names the module; without
// it the tests are skipped. LENSMITH_PROGRAM, when given, is lensmith, run out of memory too.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';
import * as host from '../../src/map/page/script/shared/wasi_host.js';

const Here = path.dirname(fileURLToPath(import.meta.url));

const ModulePath = process.env.LENSMITH_WASM_MODULE;
const CasesDir = path.join(Here, '..', 'e2e', 'cases');
const SharedDir = path.join(Here, '..', 'e2e', 'shared');
const Runner = path.join(Here, '..', '..', 'tools', 'run_wasi.mjs');
// A case with one of these, or one that names a device, needs a system around the run that
// memory cannot stand for: a script that makes links and modes, another user, limits, a full
// console.
const SystemFiles = ['setup', 'user', 'system', 'stdout', 'workdir', 'limits'];

const wasmModule = ModulePath ? new WebAssembly.Module(fs.readFileSync(ModulePath)) : null;

// The files under dir, by their paths relative to it.
function readTree(dir, prefix = '') {
    const files = {};
    if (!fs.existsSync(dir))
        return files;
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
        const relative = prefix + entry.name;
        if (entry.isDirectory())
            Object.assign(files, readTree(path.join(dir, entry.name), relative + '/'));
        else
            files[relative] = new Uint8Array(fs.readFileSync(path.join(dir, entry.name)));
    }
    return files;
}

// The inputs of a case: the shared files it names (its file shared), then its in/.
function inputsOf(dir) {
    const inputs = {};
    const list = path.join(dir, 'shared');
    if (fs.existsSync(list))
        for (const name of fs.readFileSync(list, 'utf8').split('\n').filter((line) => line))
            inputs[name] = new Uint8Array(fs.readFileSync(path.join(SharedDir, name)));
    return Object.assign(inputs, readTree(path.join(dir, 'in')));
}

// The arguments of a case: one a line, an empty line an empty argument.
function argumentsOf(dir) {
    const text = fs.readFileSync(path.join(dir, 'cmd'), 'utf8');
    return text === '' ? [] : text.replace(/\n$/, '').split('\n');
}

// A run under node's WASI, through the runner the end-to-end tests use, in a scratch
// directory holding the files.
function runUnderNode(args, files) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lensmith-wasi-'));
    try {
        for (const [name, bytes] of Object.entries(files)) {
            fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
            fs.writeFileSync(path.join(dir, name), bytes);
        }
        const ran = spawnSync(process.execPath, ['--no-warnings', Runner, ModulePath, ...args],
                              { cwd: dir, stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 30 });
        assert.equal(ran.error, undefined);
        assert.equal(ran.stderr.toString(), '', 'the runner\'s error stream');
        return { status: ran.status, console: new Uint8Array(ran.stdout), files: readTree(dir) };
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
}

function memoryCases() {
    const cases = [];
    for (const group of fs.readdirSync(CasesDir).sort())
        for (const name of fs.readdirSync(path.join(CasesDir, group)).sort()) {
            const dir = path.join(CasesDir, group, name);
            const namesDevice = argumentsOf(dir).some((arg) => arg.startsWith('/dev/'));
            if (!namesDevice && !SystemFiles.some((file) => fs.existsSync(path.join(dir, file))))
                cases.push({ name: group + '/' + name, dir });
        }
    return cases;
}

const text = (bytes) => Buffer.from(bytes).toString('latin1');

test('the host gives the bytes of node\'s WASI on the end-to-end cases', { skip: !wasmModule && 'LENSMITH_WASM_MODULE is not set' }, async (t) => {
    for (const c of memoryCases()) {
        await t.test(c.name, () => {
            const args = argumentsOf(c.dir);
            const inputs = inputsOf(c.dir);
            const underNode = runUnderNode(args, inputs);
            const ran = host.run(wasmModule, args, inputs);
            assert.equal(ran.status, underNode.status, 'exit status');
            assert.equal(text(ran.console), text(underNode.console), 'console');
            assert.equal(text(ran.errors), '', 'error stream');
            const after = { ...inputs, ...ran.files };
            assert.deepEqual(Object.keys(after).sort(), Object.keys(underNode.files).sort(), 'files left');
            for (const [name, bytes] of Object.entries(underNode.files))
                assert.equal(text(after[name]), text(bytes), 'file ' + name);
            // And both give what the case expects.
            assert.equal(ran.status, Number(fs.readFileSync(path.join(c.dir, 'status'), 'utf8')));
            assert.equal(text(ran.console), fs.readFileSync(path.join(c.dir, 'console'), 'latin1'));
            for (const [name, bytes] of Object.entries(readTree(path.join(c.dir, 'out'))))
                assert.equal(text(after[name]), text(bytes), 'expected file ' + name);
        });
    }
});

test('a reader of slices gives the bytes the whole file gives', { skip: !wasmModule && 'LENSMITH_WASM_MODULE is not set' }, () => {
    const dir = path.join(CasesDir, 'camera', 'worked-example');
    const args = argumentsOf(dir);
    const inputs = inputsOf(dir);
    const whole = host.run(wasmModule, args, inputs);
    const ls = inputs['demo.ls'];
    const reads = [];
    const reader = {
        size: ls.length,
        read(offset, length) {
            reads.push([offset, length]);
            return ls.slice(offset, offset + length);
        },
    };
    const sliced = host.run(wasmModule, args, { ...inputs, 'demo.ls': reader });
    assert.equal(sliced.status, 0);
    assert.equal(text(sliced.console), text(whole.console));
    assert.equal(text(sliced.files['out.cam']), text(whole.files['out.cam']));
    assert.ok(reads.length > 0 && reads.every(([offset, length]) => offset + length <= ls.length));
});

// The module with the maximum of its memory set to the size it starts with, so that the run's
// first growth fails as an allocation fails on the other systems.
function withMemoryThatCannotGrow(bytes) {
    const readNumber = (at) => {
        let value = 0;
        for (let shift = 0; ; shift += 7) {
            const byte = bytes[at++];
            value += (byte & 0x7f) * 2 ** shift;
            if (!(byte & 0x80))
                return [value, at];
        }
    };
    const number = (value) => {
        const out = [];
        do {
            const low = value & 0x7f;
            value = Math.floor(value / 128);
            out.push(value ? low | 0x80 : low);
        } while (value);
        return out;
    };
    const MemorySection = 5;
    for (let at = 8; at < bytes.length;) {
        const [size, body] = readNumber(at + 1);
        if (bytes[at] === MemorySection) {
            const [count, limits] = readNumber(body);
            assert.equal(count, 1, 'one memory');
            const [initial] = readNumber(limits + 1);
            const section = [1, 1, ...number(initial), ...number(initial)]; // one memory with a maximum
            return Uint8Array.from([...bytes.subarray(0, at), MemorySection, ...number(section.length), ...section,
                ...bytes.subarray(body + size)]);
        }
        at = body + size;
    }
    throw new Error('the module has no memory of its own');
}

test('memory that runs out ends the run with the native program\'s line, status and files', { skip: !wasmModule && 'LENSMITH_WASM_MODULE is not set' }, () => {
    const areas = ['P (0,0,0) V (1,1,1)'];
    for (let k = 0; k < 400000; ++k)
        areas.push('C (' + k + ',0,0) (' + (k + 1) + ',1,1)');
    const inputs = {
        'demo.ls': new Uint8Array(fs.readFileSync(path.join(SharedDir, 'demo.ls'))),
        'many.zdf': new TextEncoder().encode(areas.join('\r\n') + '\r\n'),
    };
    const args = ['demo.ls', 'out.cam', 'many.zdf'];
    const small = new WebAssembly.Module(withMemoryThatCannotGrow(fs.readFileSync(ModulePath)));
    const ran = host.run(small, args, inputs);
    const expected = 'Lensmith v. 1.32 for ReMaic\r\nby the Lensmith authors\r\n\r\n' +
        'Writing CAM file out.cam from LS file demo.ls using data from many.zdf...\r\n' +
        'Runtime error 203 at allocating an area record.\r\n';
    assert.equal(text(ran.console), expected);
    assert.equal(ran.status, 203);
    assert.deepEqual(Object.keys(ran.files), ['out.cam']);
    assert.equal(ran.files['out.cam'].length, 0);
    // The native program, its address space limited, ends the same run alike.
    const native = process.env.LENSMITH_PROGRAM;
    const prlimit = spawnSync('prlimit', ['--version']);
    if (!native || prlimit.error)
        return;
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lensmith-memory-'));
    try {
        for (const [name, bytes] of Object.entries(inputs))
            fs.writeFileSync(path.join(dir, name), bytes);
        const limited = spawnSync('prlimit', ['--as=' + (32 << 20), native, ...args], { cwd: dir });
        assert.equal(limited.status, 203);
        assert.equal(limited.stdout.toString('latin1'), expected);
        assert.equal(fs.readFileSync(path.join(dir, 'out.cam')).length, 0);
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
});

test('lensmith.wasm asks for WASI alone, so that every WASI host runs it', { skip: !wasmModule && 'LENSMITH_WASM_MODULE is not set' }, () => {
    assert.deepEqual([...new Set(WebAssembly.Module.imports(wasmModule).map((wanted) => wanted.module))], ['wasi_snapshot_preview1']);
});

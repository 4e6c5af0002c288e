// The host of lensmith.wasm and lensmap.wasm in a page, a Web Worker or node: the WASI system calls the
// module makes, over files held in memory, so that one call runs lensmith once on the
// arguments that follow the program's name:
//
//     const ran = run(module, ['demo.ls', 'out.cam', 'level.zdf', '/T'],
//                     { 'demo.ls': lsBytes, 'level.zdf': areaBytes });
//     // ran.console, ran.errors: the bytes of standard output and error
//     // ran.status: the exit status; ran.files: name to bytes, each file the run created or changed
//
// The names are those of one directory, the module's working directory; a name with slashes
// lies in the directories it names, which exist because a file lies in them. A file is bytes
// (a Uint8Array) or a reader, { size, read(offset, length) } answering a Uint8Array, so that a
// demo larger than memory can be read from its disk slice by slice (FileReaderSync in a worker).
const Errno = {
    Success: 0, BadFile: 8, Exists: 20, Invalid: 28, IsDirectory: 31, NoEntry: 44,
    NotImplemented: 52, NotDirectory: 54, NoSeek: 70, NotCapable: 76,
};
const FileType = { CharacterDevice: 2, Directory: 3, RegularFile: 4 };
const OpenFlags = { Create: 1, Directory: 2, Exclusive: 4, Truncate: 8 };
const RightWrite = 1n << 6n;
const WorkingDirectory = 3; // the one preopened directory, named "."
const ReadAhead = 8 << 20; // how much of a reader's file one read brings in

// Thrown by proc_exit; the module calls it only after main has returned.
class Exit {
    constructor(code) {
        this.code = code;
    }
}

// A file the run writes: how many bytes it holds, the first of them in one block and the
// rest in the pieces the run appended them in. The pieces are joined only when the bytes are
// read, or written or cut short other than at the end, and once the run is over: a record of
// hundreds of megabytes is copied out of the module and joined, not copied again at every
// doubling of a block.
function growable(from) {
    return { bytes: from ? from.slice() : new Uint8Array(0), size: from ? from.length : 0, pieces: [], inPieces: 0 };
}

// The file's bytes in one block, the size of the file or more.
function joined(buffer) {
    if (buffer.pieces.length) {
        const whole = new Uint8Array(buffer.size);
        let at = buffer.size - buffer.inPieces;
        whole.set(buffer.bytes.subarray(0, at));
        for (const piece of buffer.pieces) {
            whole.set(piece, at);
            at += piece.length;
        }
        buffer.bytes = whole;
        buffer.pieces = [];
        buffer.inPieces = 0;
    }
    return buffer.bytes;
}

function reserve(buffer, size) {
    joined(buffer);
    if (size <= buffer.bytes.length)
        return;
    const bigger = new Uint8Array(Math.max(buffer.bytes.length * 2, size));
    bigger.set(buffer.bytes.subarray(0, buffer.size));
    buffer.bytes = bigger;
}

// part: bytes of the module's memory, copied here.
function writeAt(buffer, offset, part) {
    if (offset === buffer.size && buffer.size + part.length > buffer.bytes.length) {
        buffer.pieces.push(part.slice());
        buffer.inPieces += part.length;
        buffer.size += part.length;
        return;
    }
    reserve(buffer, offset + part.length);
    if (offset > buffer.size)
        buffer.bytes.fill(0, buffer.size, offset);
    buffer.bytes.set(part, offset);
    buffer.size = Math.max(buffer.size, offset + part.length);
}

function resize(buffer, size) {
    reserve(buffer, size);
    if (size > buffer.size)
        buffer.bytes.fill(0, buffer.size, size);
    buffer.size = size;
}

// The file's bytes as the run left them, in a block of their own.
function contents(buffer) {
    const bytes = joined(buffer);
    return bytes.length === buffer.size ? bytes : bytes.slice(0, buffer.size);
}

// A file given to read: its size and the bytes at any place, a reader's in large slices.
function source(file) {
    if (file instanceof Uint8Array)
        return { size: file.length, at: (offset, length) => file.subarray(offset, offset + length) };
    let slice = new Uint8Array(0);
    let sliceStart = 0;
    return {
        size: file.size,
        at(offset, length) {
            if (offset < sliceStart || offset + length > sliceStart + slice.length) {
                sliceStart = offset;
                slice = file.read(offset, Math.min(Math.max(length, ReadAhead), file.size - offset));
            }
            return slice.subarray(offset - sliceStart, offset - sliceStart + length);
        },
    };
}

// A path inside the working directory without "." and "..": '' is the directory itself,
// null a path that leaves it.
function normalise(path) {
    const parts = [];
    for (const part of path.split('/')) {
        if (part === '' || part === '.')
            continue;
        if (part === '..') {
            if (parts.length === 0)
                return null;
            parts.pop();
        } else {
            parts.push(part);
        }
    }
    return parts.join('/');
}

// The run-wide record of one run: the arguments, the files by path ({ source } as given,
// { data } once the run has written it), the open files by descriptor (a directory's entry
// is null), standard output and error, and the module's memory once it is made.
function newHost(args, files, program) {
    const encoder = new TextEncoder();
    const host = {
        encoder, decoder: new TextDecoder(),
        // The module finds its own name first, as a program does.
        argBytes: [program, ...args].map((arg) => encoder.encode(arg + '\0')),
        entries: new Map(), directoryInodes: new Map([['', 1]]),
        nextInode: 2, // 1 is the working directory's
        open: new Map([[WorkingDirectory, { path: '', entry: null, position: 0 }]]),
        nextFd: WorkingDirectory + 1,
        console: growable(), errors: growable(), memory: null,
    };
    for (const [name, file] of Object.entries(files)) {
        const path = normalise(name);
        if (path === null || path === '')
            throw new Error('a file of the run must lie in its directory: ' + name);
        host.entries.set(path, { source: source(file), data: null, inode: host.nextInode++, changed: false });
    }
    return host;
}

function viewOf(host) {
    return new DataView(host.memory.buffer);
}

function bytesOf(host) {
    return new Uint8Array(host.memory.buffer);
}

function isDirectory(host, path) {
    if (path === '')
        return true;
    for (const name of host.entries.keys())
        if (name.startsWith(path + '/'))
            return true;
    return false;
}

function directoryInode(host, path) {
    if (!host.directoryInodes.has(path))
        host.directoryInodes.set(path, host.nextInode++);
    return host.directoryInodes.get(path);
}

// Where a path leads: { path, entry } for a file, { path, entry: null } for a directory,
// { path, missing: true } for nothing yet, or { error }.
function lookUp(host, fd, pointer, length) {
    const directory = host.open.get(fd);
    if (!directory || directory.entry)
        return { error: directory ? Errno.NotDirectory : Errno.BadFile };
    const given = host.decoder.decode(bytesOf(host).subarray(pointer, pointer + length));
    const path = normalise(directory.path ? directory.path + '/' + given : given);
    if (path === null)
        return { error: Errno.NotCapable };
    const parts = path.split('/');
    for (let k = 1; k < parts.length; ++k)
        if (host.entries.has(parts.slice(0, k).join('/')))
            return { error: Errno.NotDirectory };
    if (host.entries.has(path))
        return { path, entry: host.entries.get(path) };
    if (isDirectory(host, path))
        return { path, entry: null };
    return { path, missing: true };
}

function sizeOf(entry) {
    return entry.data ? entry.data.size : entry.source.size;
}

// The file's bytes as the run may change them; a file given to read is copied first.
function writable(entry) {
    if (!entry.data)
        entry.data = growable(entry.source.at(0, entry.source.size));
    entry.changed = true;
    return entry.data;
}

function writeStat(host, pointer, type, inode, size) {
    const v = viewOf(host);
    for (let k = 0; k < 64; k += 8)
        v.setBigUint64(pointer + k, 0n, true);
    v.setBigUint64(pointer, 1n, true); // the device
    v.setBigUint64(pointer + 8, BigInt(inode), true);
    v.setUint8(pointer + 16, type);
    v.setBigUint64(pointer + 24, 1n, true); // the number of links
    v.setBigUint64(pointer + 32, BigInt(size), true);
}

function statOf(host, found, pointer) {
    if (found.entry)
        writeStat(host, pointer, FileType.RegularFile, found.entry.inode, sizeOf(found.entry));
    else
        writeStat(host, pointer, FileType.Directory, directoryInode(host, found.path), 0);
}

// The pieces of an I/O vector: [pointer, length] pairs.
function pieces(host, vectors, count) {
    const v = viewOf(host);
    const list = [];
    for (let k = 0; k < count; ++k)
        list.push([v.getUint32(vectors + 8 * k, true), v.getUint32(vectors + 8 * k + 4, true)]);
    return list;
}

// The system calls, each on the run's record and the call's own arguments.
function argsSizesGet(host, countOut, sizeOut) {
    viewOf(host).setUint32(countOut, host.argBytes.length, true);
    viewOf(host).setUint32(sizeOut, host.argBytes.reduce((sum, arg) => sum + arg.length, 0), true);
    return Errno.Success;
}

function argsGet(host, pointersOut, textOut) {
    let at = textOut;
    host.argBytes.forEach((arg, k) => {
        viewOf(host).setUint32(pointersOut + 4 * k, at, true);
        bytesOf(host).set(arg, at);
        at += arg.length;
    });
    return Errno.Success;
}

function fdPrestatGet(host, fd, out) {
    if (fd !== WorkingDirectory)
        return Errno.BadFile;
    viewOf(host).setUint32(out, 0, true); // a directory
    viewOf(host).setUint32(out + 4, 1, true); // its name's length
    return Errno.Success;
}

function fdPrestatDirName(host, fd, pointer, length) {
    if (fd !== WorkingDirectory)
        return Errno.BadFile;
    bytesOf(host).set(host.encoder.encode('.').subarray(0, length), pointer);
    return Errno.Success;
}

function pathOpen(host, fd, lookupFlags, pointer, length, openFlags, rights, inheriting, fdFlags, fdOut) {
    const found = lookUp(host, fd, pointer, length);
    if (found.error)
        return found.error;
    const create = (openFlags & OpenFlags.Create) !== 0;
    if (!found.entry && !found.missing) {
        if (create || openFlags & OpenFlags.Truncate || (BigInt(rights) & RightWrite) !== 0n)
            return Errno.IsDirectory;
    } else if (openFlags & OpenFlags.Directory) {
        return found.missing ? Errno.NoEntry : Errno.NotDirectory;
    } else if (found.missing) {
        const slash = found.path.lastIndexOf('/');
        if (!create || !isDirectory(host, slash < 0 ? '' : found.path.slice(0, slash)))
            return Errno.NoEntry;
        found.entry = { source: null, data: growable(), inode: host.nextInode++, changed: true };
        host.entries.set(found.path, found.entry);
    } else if (create && openFlags & OpenFlags.Exclusive) {
        return Errno.Exists;
    } else if (openFlags & OpenFlags.Truncate) {
        resize(writable(found.entry), 0);
    }
    const opened = host.nextFd++;
    host.open.set(opened, { path: found.path, entry: found.entry, position: 0 });
    viewOf(host).setUint32(fdOut, opened, true);
    return Errno.Success;
}

function pathFilestatGet(host, fd, lookupFlags, pointer, length, out) {
    const found = lookUp(host, fd, pointer, length);
    if (found.error)
        return found.error;
    if (found.missing)
        return Errno.NoEntry;
    statOf(host, found, out);
    return Errno.Success;
}

// No file here is a symbolic link.
function pathReadlink() {
    return Errno.Invalid;
}

function fdFilestatGet(host, fd, out) {
    if (fd <= 2) {
        writeStat(host, out, FileType.CharacterDevice, 0, 0);
        return Errno.Success;
    }
    const file = host.open.get(fd);
    if (!file)
        return Errno.BadFile;
    statOf(host, file, out);
    return Errno.Success;
}

function fdFilestatSetSize(host, fd, size) {
    const file = host.open.get(fd);
    if (!file || !file.entry)
        return file ? Errno.IsDirectory : Errno.BadFile;
    resize(writable(file.entry), Number(size));
    return Errno.Success;
}

function fdSeek(host, fd, offset, whence, positionOut) {
    const file = host.open.get(fd);
    if (!file || !file.entry)
        return fd <= 2 ? Errno.NoSeek : file ? Errno.IsDirectory : Errno.BadFile;
    const base = [0, file.position, sizeOf(file.entry)][whence];
    const position = base + Number(offset);
    if (base === undefined || position < 0)
        return Errno.Invalid;
    file.position = position;
    viewOf(host).setBigUint64(positionOut, BigInt(position), true);
    return Errno.Success;
}

function fdRead(host, fd, vectors, count, readOut) {
    const file = host.open.get(fd);
    if (fd === 0) {
        viewOf(host).setUint32(readOut, 0, true);
        return Errno.Success;
    }
    if (!file || !file.entry)
        return file ? Errno.IsDirectory : Errno.BadFile;
    let total = 0;
    for (const [pointer, length] of pieces(host, vectors, count)) {
        const take = Math.max(0, Math.min(length, sizeOf(file.entry) - file.position));
        const part = file.entry.data
            ? joined(file.entry.data).subarray(file.position, file.position + take)
            : file.entry.source.at(file.position, take);
        bytesOf(host).set(part, pointer);
        file.position += take;
        total += take;
        if (take < length)
            break;
    }
    viewOf(host).setUint32(readOut, total, true);
    return Errno.Success;
}

function fdWrite(host, fd, vectors, count, writtenOut) {
    const file = host.open.get(fd);
    if (fd !== 1 && fd !== 2 && (!file || !file.entry))
        return Errno.BadFile;
    let total = 0;
    for (const [pointer, length] of pieces(host, vectors, count)) {
        const part = bytesOf(host).subarray(pointer, pointer + length);
        if (fd === 1 || fd === 2) {
            const stream = fd === 1 ? host.console : host.errors;
            writeAt(stream, stream.size, part);
        } else {
            writeAt(writable(file.entry), file.position, part);
            file.position += length;
        }
        total += length;
    }
    viewOf(host).setUint32(writtenOut, total, true);
    return Errno.Success;
}

function fdClose(host, fd) {
    return fd !== WorkingDirectory && host.open.delete(fd) ? Errno.Success : Errno.BadFile;
}

function procExit(host, code) {
    throw new Exit(code);
}

// The calls of WASI's first snapshot this host offers, by their names there, on one run.
function systemOf(host) {
    const on = (call) => (...given) => call(host, ...given);
    return {
        args_sizes_get: on(argsSizesGet), args_get: on(argsGet),
        fd_prestat_get: on(fdPrestatGet), fd_prestat_dir_name: on(fdPrestatDirName),
        path_open: on(pathOpen), path_filestat_get: on(pathFilestatGet), path_readlink: on(pathReadlink),
        fd_filestat_get: on(fdFilestatGet), fd_filestat_set_size: on(fdFilestatSetSize),
        fd_seek: on(fdSeek), fd_read: on(fdRead), fd_write: on(fdWrite), fd_close: on(fdClose),
        proc_exit: on(procExit),
    };
}

// A call the module may come to make that this host does not offer answers that it is not
// there, as a system without it would. lensmap's own call (blocks_played) goes to watch,
// when the caller watches the run.
function importsFor(module, system, watch) {
    const imports = {};
    for (const wanted of WebAssembly.Module.imports(module)) {
        if (wanted.kind !== 'function')
            continue;
        imports[wanted.module] = imports[wanted.module] || {};
        const offered = wanted.module === 'wasi_snapshot_preview1' ? system[wanted.name]
            : wanted.module === 'lensmap' && watch && watch[wanted.name];
        imports[wanted.module][wanted.name] = offered || (() => Errno.NotImplemented);
    }
    return imports;
}

// The exit status: main's, passed to proc_exit.
function exitStatus(instance) {
    try {
        instance.exports._start();
    } catch (end) {
        if (!(end instanceof Exit))
            throw end;
        return end.code;
    }
    return 0;
}

function changedFiles(host) {
    const changed = {};
    for (const [path, entry] of host.entries)
        if (entry.changed)
            changed[path] = contents(entry.data);
    return changed;
}

// watch: the calls of lensmap's own the caller takes (blocks_played(count)), or none.
function run(module, args, files, program = 'lensmith', watch = null) {
    const host = newHost(args, files, program);
    const instance = new WebAssembly.Instance(module, importsFor(module, systemOf(host), watch));
    host.memory = instance.exports.memory;
    const status = exitStatus(instance);
    return {
        console: contents(host.console),
        errors: contents(host.errors),
        status,
        files: changedFiles(host),
    };
}

// The module from the base64 text a page carries it in.
function moduleFromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let k = 0; k < binary.length; ++k)
        bytes[k] = binary.charCodeAt(k);
    return new WebAssembly.Module(bytes);
}

export { run, moduleFromBase64 };

// The host of lensmith.wasm in a page, a Web Worker or node: the WASI system calls the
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

// A file the run writes: its bytes, and how many of them it holds.
function growable(from) {
    return { bytes: from ? from.slice() : new Uint8Array(4096), size: from ? from.length : 0 };
}

function reserve(buffer, size) {
    if (size <= buffer.bytes.length)
        return;
    const bigger = new Uint8Array(Math.max(buffer.bytes.length * 2, size));
    bigger.set(buffer.bytes.subarray(0, buffer.size));
    buffer.bytes = bigger;
}

function writeAt(buffer, offset, part) {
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

function run(module, args, files) {
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();
    // The module finds its own name first, as a program does.
    const argBytes = ['lensmith', ...args].map((arg) => encoder.encode(arg + '\0'));
    // The files by path: { source } as given, { data } once the run has written it.
    const entries = new Map();
    let nextInode = 2; // 1 is the working directory's
    for (const [name, file] of Object.entries(files)) {
        const path = normalise(name);
        if (path === null || path === '')
            throw new Error('a file of the run must lie in its directory: ' + name);
        entries.set(path, { source: source(file), data: null, inode: nextInode++, changed: false });
    }
    const directoryInodes = new Map([['', 1]]);
    const console = growable();
    const errors = growable();
    const open = new Map(); // fd to { path, entry (null for a directory), position }
    open.set(WorkingDirectory, { path: '', entry: null, position: 0 });
    let nextFd = WorkingDirectory + 1;
    let memory = null;
    const view = () => new DataView(memory.buffer);
    const bytes = () => new Uint8Array(memory.buffer);

    function isDirectory(path) {
        if (path === '')
            return true;
        for (const name of entries.keys())
            if (name.startsWith(path + '/'))
                return true;
        return false;
    }

    function directoryInode(path) {
        if (!directoryInodes.has(path))
            directoryInodes.set(path, nextInode++);
        return directoryInodes.get(path);
    }

    // Where a path leads: { path, entry } for a file, { path, entry: null } for a
    // directory, or { error }.
    function lookUp(fd, pointer, length) {
        const directory = open.get(fd);
        if (!directory || directory.entry)
            return { error: directory ? Errno.NotDirectory : Errno.BadFile };
        const given = decoder.decode(bytes().subarray(pointer, pointer + length));
        const path = normalise(directory.path ? directory.path + '/' + given : given);
        if (path === null)
            return { error: Errno.NotCapable };
        const parts = path.split('/');
        for (let k = 1; k < parts.length; ++k)
            if (entries.has(parts.slice(0, k).join('/')))
                return { error: Errno.NotDirectory };
        if (entries.has(path))
            return { path, entry: entries.get(path) };
        if (isDirectory(path))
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

    function writeStat(pointer, type, inode, size) {
        const v = view();
        for (let k = 0; k < 64; k += 8)
            v.setBigUint64(pointer + k, 0n, true);
        v.setBigUint64(pointer, 1n, true); // the device
        v.setBigUint64(pointer + 8, BigInt(inode), true);
        v.setUint8(pointer + 16, type);
        v.setBigUint64(pointer + 24, 1n, true); // the number of links
        v.setBigUint64(pointer + 32, BigInt(size), true);
    }

    function statOf(found, pointer) {
        if (found.entry)
            writeStat(pointer, FileType.RegularFile, found.entry.inode, sizeOf(found.entry));
        else
            writeStat(pointer, FileType.Directory, directoryInode(found.path), 0);
    }

    // The pieces of an I/O vector: [pointer, length] pairs.
    function pieces(vectors, count) {
        const v = view();
        const list = [];
        for (let k = 0; k < count; ++k)
            list.push([v.getUint32(vectors + 8 * k, true), v.getUint32(vectors + 8 * k + 4, true)]);
        return list;
    }

    const system = {
        args_sizes_get(countOut, sizeOut) {
            view().setUint32(countOut, argBytes.length, true);
            view().setUint32(sizeOut, argBytes.reduce((sum, arg) => sum + arg.length, 0), true);
            return Errno.Success;
        },
        args_get(pointersOut, textOut) {
            let at = textOut;
            argBytes.forEach((arg, k) => {
                view().setUint32(pointersOut + 4 * k, at, true);
                bytes().set(arg, at);
                at += arg.length;
            });
            return Errno.Success;
        },
        fd_prestat_get(fd, out) {
            if (fd !== WorkingDirectory)
                return Errno.BadFile;
            view().setUint32(out, 0, true); // a directory
            view().setUint32(out + 4, 1, true); // its name's length
            return Errno.Success;
        },
        fd_prestat_dir_name(fd, pointer, length) {
            if (fd !== WorkingDirectory)
                return Errno.BadFile;
            bytes().set(encoder.encode('.').subarray(0, length), pointer);
            return Errno.Success;
        },
        path_open(fd, lookupFlags, pointer, length, openFlags, rights, inheriting, fdFlags, fdOut) {
            const found = lookUp(fd, pointer, length);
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
                if (!create || !isDirectory(slash < 0 ? '' : found.path.slice(0, slash)))
                    return Errno.NoEntry;
                found.entry = { source: null, data: growable(), inode: nextInode++, changed: true };
                entries.set(found.path, found.entry);
            } else if (create && openFlags & OpenFlags.Exclusive) {
                return Errno.Exists;
            } else if (openFlags & OpenFlags.Truncate) {
                resize(writable(found.entry), 0);
            }
            const opened = nextFd++;
            open.set(opened, { path: found.path, entry: found.entry, position: 0 });
            view().setUint32(fdOut, opened, true);
            return Errno.Success;
        },
        path_filestat_get(fd, lookupFlags, pointer, length, out) {
            const found = lookUp(fd, pointer, length);
            if (found.error)
                return found.error;
            if (found.missing)
                return Errno.NoEntry;
            statOf(found, out);
            return Errno.Success;
        },
        // No file here is a symbolic link.
        path_readlink() {
            return Errno.Invalid;
        },
        fd_filestat_get(fd, out) {
            if (fd <= 2) {
                writeStat(out, FileType.CharacterDevice, 0, 0);
                return Errno.Success;
            }
            const file = open.get(fd);
            if (!file)
                return Errno.BadFile;
            statOf(file, out);
            return Errno.Success;
        },
        fd_filestat_set_size(fd, size) {
            const file = open.get(fd);
            if (!file || !file.entry)
                return file ? Errno.IsDirectory : Errno.BadFile;
            resize(writable(file.entry), Number(size));
            return Errno.Success;
        },
        fd_seek(fd, offset, whence, positionOut) {
            const file = open.get(fd);
            if (!file || !file.entry)
                return fd <= 2 ? Errno.NoSeek : file ? Errno.IsDirectory : Errno.BadFile;
            const base = [0, file.position, sizeOf(file.entry)][whence];
            const position = base + Number(offset);
            if (base === undefined || position < 0)
                return Errno.Invalid;
            file.position = position;
            view().setBigUint64(positionOut, BigInt(position), true);
            return Errno.Success;
        },
        fd_read(fd, vectors, count, readOut) {
            const file = open.get(fd);
            if (fd === 0) {
                view().setUint32(readOut, 0, true);
                return Errno.Success;
            }
            if (!file || !file.entry)
                return file ? Errno.IsDirectory : Errno.BadFile;
            let total = 0;
            for (const [pointer, length] of pieces(vectors, count)) {
                const take = Math.max(0, Math.min(length, sizeOf(file.entry) - file.position));
                const part = file.entry.data
                    ? file.entry.data.bytes.subarray(file.position, file.position + take)
                    : file.entry.source.at(file.position, take);
                bytes().set(part, pointer);
                file.position += take;
                total += take;
                if (take < length)
                    break;
            }
            view().setUint32(readOut, total, true);
            return Errno.Success;
        },
        fd_write(fd, vectors, count, writtenOut) {
            const file = open.get(fd);
            if (fd !== 1 && fd !== 2 && (!file || !file.entry))
                return Errno.BadFile;
            let total = 0;
            for (const [pointer, length] of pieces(vectors, count)) {
                const part = bytes().subarray(pointer, pointer + length);
                if (fd === 1 || fd === 2) {
                    const stream = fd === 1 ? console : errors;
                    writeAt(stream, stream.size, part);
                } else {
                    writeAt(writable(file.entry), file.position, part);
                    file.position += length;
                }
                total += length;
            }
            view().setUint32(writtenOut, total, true);
            return Errno.Success;
        },
        fd_close(fd) {
            return fd !== WorkingDirectory && open.delete(fd) ? Errno.Success : Errno.BadFile;
        },
        proc_exit(code) {
            throw new Exit(code);
        },
    };

    // A call the module may come to make that this host does not offer answers that it
    // is not there, as a system without it would.
    const imports = {};
    for (const wanted of WebAssembly.Module.imports(module)) {
        if (wanted.kind !== 'function')
            continue;
        imports[wanted.module] = imports[wanted.module] || {};
        const offered = wanted.module === 'wasi_snapshot_preview1' && system[wanted.name];
        imports[wanted.module][wanted.name] = offered || (() => Errno.NotImplemented);
    }
    const instance = new WebAssembly.Instance(module, imports);
    memory = instance.exports.memory;
    let status = 0;
    try {
        instance.exports._start();
    } catch (end) {
        if (!(end instanceof Exit))
            throw end;
        status = end.code;
    }
    const changed = {};
    for (const [path, entry] of entries)
        if (entry.changed)
            changed[path] = entry.data.bytes.slice(0, entry.data.size);
    return {
        console: console.bytes.slice(0, console.size),
        errors: errors.bytes.slice(0, errors.size),
        status,
        files: changed,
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

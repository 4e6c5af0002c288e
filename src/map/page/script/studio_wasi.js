// Runs lensmith.wasm in the page, on files held by the page: a system interface of its own
// whose one directory holds the LS file, the area file and the CAM file the run creates. The
// console is gathered as bytes. The LS file may be bytes in memory or a function that reads
// any part of it, so a demo larger than memory is read from its disk slice by slice.
Lensmap.define('studio_wasi', () => {
    const Errno = { Success: 0, BadFile: 8, Exists: 20, Invalid: 28, NoEntry: 44, NotDirectory: 54, NoSeek: 70 };
    const FileType = { Directory: 3, Regular: 4, Character: 2 };
    const Directory = 3;
    const ReadAhead = 8 << 20;

    class Exit {
        constructor(code) {
            this.code = code;
        }
    }

    function growable() {
        return { bytes: new Uint8Array(4096), size: 0 };
    }

    function append(buffer, bytes) {
        if (buffer.size + bytes.length > buffer.bytes.length) {
            const bigger = new Uint8Array(Math.max(buffer.bytes.length * 2, buffer.size + bytes.length));
            bigger.set(buffer.bytes.subarray(0, buffer.size));
            buffer.bytes = bigger;
        }
        buffer.bytes.set(bytes, buffer.size);
        buffer.size += bytes.length;
    }

    function contents(buffer) {
        return buffer.bytes.slice(0, buffer.size);
    }

    // A file to read: bytes, or { size, read(offset, length) } that answers the bytes there.
    // A reader is asked for large slices, kept until the run reads past them.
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
                    slice = file.read(offset, Math.max(length, ReadAhead));
                }
                return slice.subarray(offset - sliceStart, offset - sliceStart + length);
            },
        };
    }

    // Runs lensmith with the arguments on the files (name to bytes or reader); answers the
    // console's bytes, the exit status and every file the run wrote.
    function run(module, args, files) {
        const encoder = new TextEncoder();
        const inputs = new Map(Object.entries(files).map(([name, file]) => [name, source(file)]));
        const written = new Map();
        const console = growable();
        const open = new Map(); // fd to { name, position, input, output }
        let nextFd = Directory + 1;
        let memory = null;
        const view = () => new DataView(memory.buffer);
        const bytes = () => new Uint8Array(memory.buffer);
        const nameAt = (pointer, length) => new TextDecoder().decode(bytes().subarray(pointer, pointer + length)).replace(/^\.\//, '');
        const argBytes = args.map((arg) => encoder.encode(arg + '\0'));

        function sizeOf(name) {
            if (written.has(name))
                return written.get(name).size;
            return inputs.get(name).size;
        }

        function exists(name) {
            return written.has(name) || inputs.has(name);
        }

        function writeStat(pointer, type, size, inode) {
            const v = view();
            for (let k = 0; k < 64; k += 8)
                v.setBigUint64(pointer + k, 0n, true);
            v.setBigUint64(pointer + 8, BigInt(inode), true);
            v.setUint8(pointer + 16, type);
            v.setBigUint64(pointer + 24, 1n, true);
            v.setBigUint64(pointer + 32, BigInt(size), true);
        }

        function inodeOf(name) {
            return [...inputs.keys(), ...written.keys()].indexOf(name) + 2;
        }

        const system = {
            args_sizes_get(count, size) {
                view().setUint32(count, argBytes.length, true);
                view().setUint32(size, argBytes.reduce((sum, arg) => sum + arg.length, 0), true);
                return Errno.Success;
            },
            args_get(pointers, buffer) {
                let at = buffer;
                argBytes.forEach((arg, i) => {
                    view().setUint32(pointers + 4 * i, at, true);
                    bytes().set(arg, at);
                    at += arg.length;
                });
                return Errno.Success;
            },
            fd_prestat_get(fd, pointer) {
                if (fd !== Directory)
                    return Errno.BadFile;
                view().setUint32(pointer, 0, true);
                view().setUint32(pointer + 4, 1, true);
                return Errno.Success;
            },
            fd_prestat_dir_name(fd, pointer, length) {
                if (fd !== Directory)
                    return Errno.BadFile;
                bytes().set(encoder.encode('.').subarray(0, length), pointer);
                return Errno.Success;
            },
            path_open(dirFd, lookup, pointer, length, openFlags, rightsLow, rightsHigh, fdFlags, fdOut) {
                if (dirFd !== Directory)
                    return Errno.BadFile;
                const name = nameAt(pointer, length);
                const create = openFlags & 1;
                if (openFlags & 2)
                    return exists(name) ? Errno.NotDirectory : Errno.NoEntry;
                if (!exists(name) && !create)
                    return Errno.NoEntry;
                if (exists(name) && openFlags & 4)
                    return Errno.Exists;
                if (!exists(name) || (openFlags & 8 && !written.has(name)))
                    written.set(name, growable());
                if (openFlags & 8)
                    written.get(name).size = 0;
                const fd = nextFd++;
                open.set(fd, { name, position: 0 });
                view().setUint32(fdOut, fd, true);
                return Errno.Success;
            },
            path_filestat_get(dirFd, flags, pointer, length, statOut) {
                const name = nameAt(pointer, length);
                if (name === '.' || name === '') {
                    writeStat(statOut, FileType.Directory, 0, 1);
                    return Errno.Success;
                }
                if (!exists(name))
                    return Errno.NoEntry;
                writeStat(statOut, FileType.Regular, sizeOf(name), inodeOf(name));
                return Errno.Success;
            },
            path_readlink() {
                return Errno.Invalid;
            },
            fd_filestat_get(fd, statOut) {
                if (fd <= 2) {
                    writeStat(statOut, FileType.Character, 0, 0);
                    return Errno.Success;
                }
                const file = open.get(fd);
                if (!file)
                    return Errno.BadFile;
                writeStat(statOut, FileType.Regular, sizeOf(file.name), inodeOf(file.name));
                return Errno.Success;
            },
            fd_filestat_set_size(fd, size) {
                const file = open.get(fd);
                if (!file || !written.has(file.name))
                    return Errno.BadFile;
                written.get(file.name).size = Math.min(Number(size), written.get(file.name).size);
                return Errno.Success;
            },
            fd_seek(fd, offset, whence, positionOut) {
                const file = open.get(fd);
                if (!file)
                    return fd <= 2 ? Errno.NoSeek : Errno.BadFile;
                const base = [0, file.position, sizeOf(file.name)][whence];
                file.position = Math.max(0, base + Number(offset));
                view().setBigUint64(positionOut, BigInt(file.position), true);
                return Errno.Success;
            },
            fd_read(fd, vectors, count, readOut) {
                const file = open.get(fd);
                if (!file)
                    return fd === 0 ? (view().setUint32(readOut, 0, true), Errno.Success) : Errno.BadFile;
                let total = 0;
                for (let k = 0; k < count; ++k) {
                    const pointer = view().getUint32(vectors + 8 * k, true);
                    const length = view().getUint32(vectors + 8 * k + 4, true);
                    const size = sizeOf(file.name);
                    const take = Math.max(0, Math.min(length, size - file.position));
                    const part = written.has(file.name)
                        ? written.get(file.name).bytes.subarray(file.position, file.position + take)
                        : inputs.get(file.name).at(file.position, take);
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
                const target = fd === 1 || fd === 2 ? console : file && written.get(file.name);
                if (!target)
                    return Errno.BadFile;
                let total = 0;
                for (let k = 0; k < count; ++k) {
                    const pointer = view().getUint32(vectors + 8 * k, true);
                    const length = view().getUint32(vectors + 8 * k + 4, true);
                    const part = bytes().slice(pointer, pointer + length);
                    if (target === console) {
                        append(console, part);
                    } else {
                        if (file.position > target.size)
                            append(target, new Uint8Array(file.position - target.size));
                        target.size = Math.min(target.size, file.position);
                        append(target, part);
                        file.position += length;
                    }
                    total += length;
                }
                view().setUint32(writtenOut, total, true);
                return Errno.Success;
            },
            fd_close(fd) {
                return open.delete(fd) ? Errno.Success : Errno.BadFile;
            },
            proc_exit(code) {
                throw new Exit(code);
            },
        };
        const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: system });
        memory = instance.exports.memory;
        let status = 0;
        try {
            instance.exports._start();
        } catch (end) {
            if (!(end instanceof Exit))
                throw end;
            status = end.code;
        }
        const outputs = {};
        for (const [name, buffer] of written)
            outputs[name] = contents(buffer);
        return { console: contents(console), status, files: outputs };
    }

    return { run };
});

// Files over WASI calls, with WASI's error numbers turned into the run's codes (and into
// Linux's numbers where the run gives the system's own). There is no lock and no signal: the
// host ends a run it no longer wants.
#include "platform/files.h"

#include "platform/faults.h"
#include "platform/name_parts.h"
#include "platform/wasi/preopens.h"

#include <wasi/api.h>

#include <cstdint>

namespace {

// Closes a handle the run has no more use for, whatever the close answers.
void CloseQuietly(__wasi_fd_t handle)
{
    [[maybe_unused]] __wasi_errno_t ignored = __wasi_fd_close(handle);
}

// What the run asks of a file it reads, and of one it writes.
constexpr __wasi_rights_t ReadRights =
    __WASI_RIGHTS_FD_READ | __WASI_RIGHTS_FD_SEEK | __WASI_RIGHTS_FD_TELL |
    __WASI_RIGHTS_FD_FILESTAT_GET | __WASI_RIGHTS_FD_FDSTAT_SET_FLAGS;
constexpr __wasi_rights_t WriteRights =
    __WASI_RIGHTS_FD_WRITE | __WASI_RIGHTS_FD_SEEK | __WASI_RIGHTS_FD_TELL |
    __WASI_RIGHTS_FD_FILESTAT_GET | __WASI_RIGHTS_FD_FILESTAT_SET_SIZE |
    __WASI_RIGHTS_FD_FDSTAT_SET_FLAGS;

// Linux refuses a name of 4096 bytes or more (its terminating NUL no longer fits in PATH_MAX)
// before it looks at any part of it, where a host may first fold "./" and "x/.." away: the
// names are measured here as Linux measures them.
constexpr std::size_t LinuxPathLimit = 4096;

bool TooLongForLinux(const std::string& name)
{
    return name.size() >= LinuxPathLimit;
}

// The facts of the file a name leads to: through symbolic links, or of the link itself.
bool StatName(const std::string& name, bool followLinks, __wasi_filestat_t& info)
{
    if (TooLongForLinux(name))
        return false;
    WasiPath path = ResolveName(name);
    if (!path.Reachable)
        return false;
    __wasi_lookupflags_t flags = followLinks ? __WASI_LOOKUPFLAGS_SYMLINK_FOLLOW : 0;
    return __wasi_path_filestat_get(path.Directory, flags, path.Path.data(), path.Path.size(),
                                    &info) == __WASI_ERRNO_SUCCESS;
}

// A directory that was removed while still in use holds no files.
bool IsLiveDirectory(const std::string& path)
{
    __wasi_filestat_t info {};
    return StatName(path, true, info) && info.filetype == __WASI_FILETYPE_DIRECTORY &&
           info.nlink > 0;
}

// The target of a symbolic link; false when the name is no link.
bool ReadLink(const std::string& name, std::string& target)
{
    __wasi_filestat_t info {};
    if (!StatName(name, false, info) || info.filetype != __WASI_FILETYPE_SYMBOLIC_LINK)
        return false;
    WasiPath path = ResolveName(name);
    target.assign(static_cast<std::size_t>(info.size) + 1, '\0');
    __wasi_size_t length = 0;
    if (__wasi_path_readlink(path.Directory, path.Path.data(), path.Path.size(),
                             reinterpret_cast<std::uint8_t*>(target.data()), target.size(),
                             &length) != __WASI_ERRNO_SUCCESS ||
        length >= target.size()) {
        target.clear();
        return true;
    }
    target.resize(length);
    return true;
}

// Whether a file that open did not find is missing itself or lacks a directory of its path.
// The directory that counts is that of the file a symbolic link leads to, not of the link.
int CodeForMissing(std::string name)
{
    std::string target;
    for (int links = 0; links < 40 && ReadLink(name, target); ++links) {
        if (target.empty())
            return CodePathMissing;
        name = target[0] == '/' ? target : DirectoryOf(name) + "/" + target;
    }
    return IsLiveDirectory(DirectoryOf(name)) ? CodeFileMissing : CodePathMissing;
}

// WASI names its errors as POSIX does but numbers them otherwise: the number Linux gives each,
// indexed by WASI's, so that a failure ends the run with the code lensmith gives on Linux.
// NOTCAPABLE, WASI's own, has no counterpart: the codes below take it for access denied.
constexpr std::uint8_t LinuxErrorNumbers[] = {
      0, // SUCCESS
      7, // 2BIG
     13, // ACCES
     98, // ADDRINUSE
     99, // ADDRNOTAVAIL
     97, // AFNOSUPPORT
     11, // AGAIN
    114, // ALREADY
      9, // BADF
     74, // BADMSG
     16, // BUSY
    125, // CANCELED
     10, // CHILD
    103, // CONNABORTED
    111, // CONNREFUSED
    104, // CONNRESET
     35, // DEADLK
     89, // DESTADDRREQ
     33, // DOM
    122, // DQUOT
     17, // EXIST
     14, // FAULT
     27, // FBIG
    113, // HOSTUNREACH
     43, // IDRM
     84, // ILSEQ
    115, // INPROGRESS
      4, // INTR
     22, // INVAL
      5, // IO
    106, // ISCONN
     21, // ISDIR
     40, // LOOP
     24, // MFILE
     31, // MLINK
     90, // MSGSIZE
     72, // MULTIHOP
     36, // NAMETOOLONG
    100, // NETDOWN
    102, // NETRESET
    101, // NETUNREACH
     23, // NFILE
    105, // NOBUFS
     19, // NODEV
      2, // NOENT
      8, // NOEXEC
     37, // NOLCK
     67, // NOLINK
     12, // NOMEM
     42, // NOMSG
     92, // NOPROTOOPT
     28, // NOSPC
     38, // NOSYS
    107, // NOTCONN
     20, // NOTDIR
     39, // NOTEMPTY
    131, // NOTRECOVERABLE
     88, // NOTSOCK
     95, // NOTSUP
     25, // NOTTY
      6, // NXIO
     75, // OVERFLOW
    130, // OWNERDEAD
      1, // PERM
     32, // PIPE
     71, // PROTO
     93, // PROTONOSUPPORT
     91, // PROTOTYPE
     34, // RANGE
     30, // ROFS
     29, // SPIPE
      3, // SRCH
    116, // STALE
    110, // TIMEDOUT
     26, // TXTBSY
     18, // XDEV
};
static_assert(sizeof LinuxErrorNumbers == __WASI_ERRNO_XDEV + 1);

int LinuxErrorNumber(int error)
{
    if (error >= 1 && error < static_cast<int>(sizeof LinuxErrorNumbers))
        return LinuxErrorNumbers[error];
    return 255;
}

// name is empty where the failing operation names no file.
int CodeFor(int error, const std::string& name)
{
    switch (error) {
    case __WASI_ERRNO_NOENT:
        return name.empty() ? CodeFileMissing : CodeForMissing(name);
    case __WASI_ERRNO_NOTDIR:
        return CodePathMissing;
    case __WASI_ERRNO_MFILE:
    case __WASI_ERRNO_NFILE:
        return CodeTooManyFiles;
    case __WASI_ERRNO_ACCES:
    case __WASI_ERRNO_PERM:
    case __WASI_ERRNO_ISDIR:
    case __WASI_ERRNO_ROFS:
    case __WASI_ERRNO_NOTCAPABLE:
        return CodeAccessDenied;
    default:
        return LinuxErrorNumber(error);
    }
}

int OpenCodeFor(int error, const std::string& name, PlatformOperation operation)
{
    // A file being created needs only its directories, so whatever open did not find is one.
    if (error == __WASI_ERRNO_NOENT && operation == PlatformOperation::Create)
        return CodePathMissing;
    return CodeFor(error, name);
}

// Opens the name in its preopened directory, following symbolic links as the systems do.
__wasi_errno_t OpenPath(const std::string& name, __wasi_oflags_t oflags, __wasi_rights_t rights,
                        __wasi_fdflags_t fdflags, __wasi_fd_t& handle)
{
    if (TooLongForLinux(name))
        return __WASI_ERRNO_NAMETOOLONG;
    WasiPath path = ResolveName(name);
    // A name outside every directory the host gave lies in a directory that is not there.
    if (!path.Reachable)
        return __WASI_ERRNO_NOTDIR;
    return __wasi_path_open(path.Directory, __WASI_LOOKUPFLAGS_SYMLINK_FOLLOW, path.Path.data(),
                            path.Path.size(), oflags, rights, 0, fdflags, &handle);
}

// A file asked for reading and writing that may only be written is opened for writing alone.
__wasi_errno_t OpenPathFor(const std::string& name, __wasi_oflags_t oflags,
                           __wasi_rights_t rights, __wasi_fd_t& handle)
{
    __wasi_errno_t error = OpenPath(name, oflags, rights, 0, handle);
    if ((error == __WASI_ERRNO_ACCES || error == __WASI_ERRNO_NOTCAPABLE) &&
        (rights & __WASI_RIGHTS_FD_WRITE) != 0 && (rights & __WASI_RIGHTS_FD_READ) != 0)
        error = OpenPath(name, oflags, rights & ~__WASI_RIGHTS_FD_READ, 0, handle);
    return error;
}

// created, when given, asks for a file that is made here to be told from one that was there:
// the open is tried first as that of a new file, where the name's links lead, and created is
// that name when it succeeds.
int OpenWith(const std::string& name, __wasi_oflags_t oflags, __wasi_rights_t rights,
             PlatformOperation operation, PlatformFile& file, std::string* created = nullptr)
{
    if (name.empty())
        return CodePathMissing;
    if (int error = InjectedFault(operation))
        return OpenCodeFor(error, name, operation);
    __wasi_fd_t handle = 0;
    __wasi_errno_t error = __WASI_ERRNO_EXIST;
    if (created != nullptr) {
        std::string target = LinkTarget(name, ReadLink);
        error = OpenPathFor(target, oflags | __WASI_OFLAGS_EXCL, rights, handle);
        if (error == __WASI_ERRNO_SUCCESS)
            *created = std::move(target);
    }
    if (error == __WASI_ERRNO_EXIST)
        error = OpenPathFor(name, oflags, rights, handle);
    if (error != __WASI_ERRNO_SUCCESS)
        return OpenCodeFor(error, name, operation);
    file.Handle = static_cast<std::intptr_t>(handle);
    return 0;
}

// A test build may let only part of the data through and then fail.
int WriteCounted(PlatformOperation operation, std::intptr_t handle, const char* data,
                 std::size_t size, std::size_t& written)
{
    std::size_t room = size;
    bool failing = InjectedFault(operation, room) != 0;
    written = 0;
    while (written < room) {
        __wasi_ciovec_t piece {reinterpret_cast<const std::uint8_t*>(data + written),
                               room - written};
        __wasi_size_t count = 0;
        if (__wasi_fd_write(static_cast<__wasi_fd_t>(handle), &piece, 1, &count) !=
                __WASI_ERRNO_SUCCESS ||
            count == 0)
            return CodeWriteFailed;
        written += count;
    }
    return failing ? CodeWriteFailed : 0;
}

bool FileType(std::intptr_t handle, __wasi_filetype_t& type)
{
    __wasi_filestat_t info {};
    if (__wasi_fd_filestat_get(static_cast<__wasi_fd_t>(handle), &info) != __WASI_ERRNO_SUCCESS)
        return false;
    type = info.filetype;
    return true;
}

} // namespace

int OpenForReading(const std::string& name, PlatformFile& file)
{
    return OpenWith(name, 0, ReadRights, PlatformOperation::Open, file);
}

// Opened without emptying, as on the other systems, and for reading too where it may be, so
// that what it holds is read through the open file; no run can hold a lock here.
int OpenOutput(const std::string& name, PlatformFile& file, std::string* created)
{
    if (created != nullptr)
        created->clear();
    __wasi_filestat_t info {};
    bool special = StatName(name, true, info) && info.filetype != __WASI_FILETYPE_REGULAR_FILE;
    return OpenWith(name, __WASI_OFLAGS_CREAT,
                    special ? WriteRights : WriteRights | __WASI_RIGHTS_FD_READ,
                    PlatformOperation::Create, file, created);
}

// Read from the start and put back there, where the run's writes begin.
bool ReadOutputStart(PlatformFile& file, char* buffer, std::size_t count, std::size_t& got)
{
    got = 0;
    __wasi_filetype_t type = 0;
    if (!FileType(file.Handle, type) || type != __WASI_FILETYPE_REGULAR_FILE)
        return false;
    auto handle = static_cast<__wasi_fd_t>(file.Handle);
    __wasi_filesize_t position = 0;
    if (__wasi_fd_seek(handle, 0, __WASI_WHENCE_SET, &position) != __WASI_ERRNO_SUCCESS)
        return false;
    bool read = true;
    while (got < count) {
        __wasi_iovec_t piece {reinterpret_cast<std::uint8_t*>(buffer + got), count - got};
        __wasi_size_t length = 0;
        read = __wasi_fd_read(handle, &piece, 1, &length) == __WASI_ERRNO_SUCCESS;
        if (!read || length == 0)
            break;
        got += length;
    }
    read = __wasi_fd_seek(handle, 0, __WASI_WHENCE_SET, &position) == __WASI_ERRNO_SUCCESS && read;
    if (!read)
        got = 0;
    return read;
}

int EmptyOutput(PlatformFile& file)
{
    __wasi_filetype_t type = 0;
    if (FileType(file.Handle, type) && type != __WASI_FILETYPE_REGULAR_FILE)
        return 0;
    if (__wasi_errno_t error =
            __wasi_fd_filestat_set_size(static_cast<__wasi_fd_t>(file.Handle), 0))
        return CodeFor(error, "");
    return 0;
}

int ReadSome(PlatformFile& file, char* buffer, std::size_t capacity, std::size_t& got)
{
    got = 0;
    if (int error = InjectedFault(PlatformOperation::Read))
        return CodeFor(error, "");
    __wasi_iovec_t piece {reinterpret_cast<std::uint8_t*>(buffer), capacity};
    __wasi_size_t count = 0;
    if (__wasi_errno_t error = __wasi_fd_read(static_cast<__wasi_fd_t>(file.Handle), &piece, 1,
                                              &count))
        return CodeFor(error, "");
    got = count;
    return 0;
}

int WriteAll(PlatformFile& file, const char* data, std::size_t size, std::size_t& written)
{
    return WriteCounted(PlatformOperation::Write, file.Handle, data, size, written);
}

std::intptr_t StandardOutput()
{
    return 1;
}

int WriteAllToConsole(std::intptr_t handle, const char* data, std::size_t size,
                      std::size_t& written)
{
    return WriteCounted(PlatformOperation::ConsoleWrite, handle, data, size, written);
}

int CutFile(PlatformFile& file, std::uint64_t size)
{
    auto handle = static_cast<__wasi_fd_t>(file.Handle);
    if (__wasi_errno_t error = __wasi_fd_filestat_set_size(handle, size))
        return CodeFor(error, "");
    __wasi_filesize_t position = 0;
    if (__wasi_errno_t error = __wasi_fd_seek(handle, static_cast<__wasi_filedelta_t>(size),
                                              __WASI_WHENCE_SET, &position))
        return CodeFor(error, "");
    return 0;
}

int CloseFile(PlatformFile& file)
{
    std::intptr_t handle = file.Handle;
    file.Handle = -1;
    if (handle < 0)
        return 0;
    // The handle is gone after close whatever it answers, so a test fault comes after it.
    int error = __wasi_fd_close(static_cast<__wasi_fd_t>(handle));
    if (int injected = InjectedFault(PlatformOperation::Close))
        error = injected;
    if (error == 0 || error == __WASI_ERRNO_INTR)
        return 0;
    // A close that reports a lost write is a write that did not complete.
    if (error == __WASI_ERRNO_NOSPC || error == __WASI_ERRNO_DQUOT || error == __WASI_ERRNO_IO)
        return CodeWriteFailed;
    return CodeFor(error, "");
}

void DropFile(PlatformFile& file)
{
    if (file.Handle >= 0)
        CloseQuietly(static_cast<__wasi_fd_t>(file.Handle));
    file.Handle = -1;
}

// No run holds a lock here, so none can take the file before it goes.
void RemoveOutput(PlatformFile& file, const std::string& created)
{
    DropFile(file);
    if (!created.empty())
        RemoveFile(created);
}

void RemoveFile(const std::string& name)
{
    WasiPath path = ResolveName(name);
    if (path.Reachable && !TooLongForLinux(name))
        (void)__wasi_path_unlink_file(path.Directory, path.Path.data(), path.Path.size());
}

bool IsReadableFile(const std::string& name)
{
    if (name.empty())
        return false;
    // Non-blocking, so that a named pipe without a writer cannot hold the test up.
    __wasi_fd_t handle = 0;
    __wasi_errno_t error = OpenPath(name, 0, ReadRights, __WASI_FDFLAGS_NONBLOCK, handle);
    // Without a free handle nothing can be told about the file, and calling it missing would
    // name the wrong problem: the open that follows fails and says that too many are open.
    if (error != __WASI_ERRNO_SUCCESS)
        return error == __WASI_ERRNO_MFILE || error == __WASI_ERRNO_NFILE;
    __wasi_filetype_t type = 0;
    bool readable = FileType(handle, type) && type != __WASI_FILETYPE_DIRECTORY;
    CloseQuietly(handle);
    return readable;
}

bool ReadRegularFileStart(const std::string& name, std::size_t count, std::string& start)
{
    start.clear();
    // A device or a pipe is left unopened: opening one may do more than give access to it.
    __wasi_filestat_t info {};
    if (name.empty() || !StatName(name, true, info) ||
        info.filetype != __WASI_FILETYPE_REGULAR_FILE)
        return false;
    __wasi_fd_t handle = 0;
    if (OpenPath(name, 0, ReadRights, __WASI_FDFLAGS_NONBLOCK, handle) != __WASI_ERRNO_SUCCESS)
        return false;
    __wasi_filetype_t type = 0;
    bool regular = FileType(handle, type) && type == __WASI_FILETYPE_REGULAR_FILE;
    start.resize(count);
    std::size_t got = 0;
    while (regular && got < count) {
        __wasi_iovec_t piece {reinterpret_cast<std::uint8_t*>(start.data() + got), count - got};
        __wasi_size_t length = 0;
        if (__wasi_fd_read(handle, &piece, 1, &length) != __WASI_ERRNO_SUCCESS)
            regular = false;
        else if (length == 0)
            break;
        got += length;
    }
    CloseQuietly(handle);
    start.resize(got);
    return regular;
}

bool NamesSameFile(const std::string& first, const std::string& second)
{
    __wasi_filestat_t a {}, b {};
    if (first.empty() || second.empty())
        return false;
    if (!StatName(first, true, a) || !StatName(second, true, b))
        return false;
    return a.dev == b.dev && a.ino == b.ino;
}

// Files over POSIX calls, with the system's error numbers turned into the run's codes.
#include "platform/files.h"

#include "platform/faults.h"
#include "platform/process.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A call that a signal cut short is tried again, unless the signal asked the run to stop.
bool Interrupted(long result)
{
    return result < 0 && errno == EINTR && StopRequest.load(std::memory_order_relaxed) == 0;
}

bool Stopping(long result)
{
    return result < 0 && errno == EINTR;
}

bool IsDirectory(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The directory a name lives in, as a path that stat understands.
std::string DirectoryOf(const std::string& name)
{
    std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return name.substr(0, slash);
}

int CodeFor(int error, const std::string& name)
{
    switch (error) {
    case ENOENT:
        return IsDirectory(DirectoryOf(name)) ? CodeFileMissing : CodePathMissing;
    case ENOTDIR:
        return CodePathMissing;
    case EMFILE:
    case ENFILE:
        return CodeTooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return CodeAccessDenied;
    default:
        return error >= 1 && error <= 255 ? error : 255;
    }
}

int OpenWith(const std::string& name, int flags, PlatformOperation operation,
             PlatformFile& file)
{
    if (name.empty())
        return CodePathMissing;
    if (int error = InjectedFault(operation))
        return CodeFor(error, name);
    int handle;
    do
        handle = open(name.c_str(), flags | O_CLOEXEC, 0666);
    while (Interrupted(handle));
    if (Stopping(handle))
        return CodeStopped;
    if (handle < 0)
        return CodeFor(errno, name);
    file.Handle = handle;
    return 0;
}

// A test build may let only part of the data through and then fail.
int WriteCounted(PlatformOperation operation, int handle, const char* data, std::size_t size,
                 std::size_t& written)
{
    std::size_t room = size;
    bool failing = InjectedFault(operation, room) != 0;
    written = 0;
    while (written < room) {
        ssize_t count = write(handle, data + written, room - written);
        if (Interrupted(count))
            continue;
        if (Stopping(count))
            return CodeStopped;
        if (count <= 0)
            return CodeWriteFailed;
        written += static_cast<std::size_t>(count);
        // A pipe that took part of the data when a stop request came would make the rest
        // wait again.
        if (written < room && StopRequest.load(std::memory_order_relaxed) != 0)
            return CodeStopped;
    }
    return failing ? CodeWriteFailed : 0;
}

} // namespace

int OpenForReading(const std::string& name, PlatformFile& file)
{
    return OpenWith(name, O_RDONLY, PlatformOperation::Open, file);
}

// Opened without emptying, so that a file another run is writing is not touched before the
// lock tells.
int CreateEmpty(const std::string& name, PlatformFile& file)
{
    int code = OpenWith(name, O_WRONLY | O_CREAT, PlatformOperation::Create, file);
    if (code != 0)
        return code;
    struct stat info {};
    if (fstat(file.Handle, &info) == 0 && !S_ISREG(info.st_mode))
        return 0;
    if (flock(file.Handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        DropFile(file);
        return CodeFileLocked;
    }
    // A file system that keeps no locks (flock failing otherwise) still takes the file.
    if (ftruncate(file.Handle, 0) != 0) {
        int error = errno;
        DropFile(file);
        return CodeFor(error, name);
    }
    return 0;
}

int ReadSome(PlatformFile& file, char* buffer, std::size_t capacity, std::size_t& got)
{
    if (int error = InjectedFault(PlatformOperation::Read)) {
        got = 0;
        return CodeFor(error, "");
    }
    ssize_t count;
    do
        count = read(file.Handle, buffer, capacity);
    while (Interrupted(count));
    if (Stopping(count)) {
        got = 0;
        return CodeStopped;
    }
    if (count < 0) {
        got = 0;
        return CodeFor(errno, "");
    }
    got = static_cast<std::size_t>(count);
    return 0;
}

int WriteAll(PlatformFile& file, const char* data, std::size_t size, std::size_t& written)
{
    return WriteCounted(PlatformOperation::Write, file.Handle, data, size, written);
}

int WriteAllToConsole(int handle, const char* data, std::size_t size, std::size_t& written)
{
    return WriteCounted(PlatformOperation::ConsoleWrite, handle, data, size, written);
}

int CutFile(PlatformFile& file, std::uint64_t size)
{
    if (ftruncate(file.Handle, static_cast<off_t>(size)) != 0)
        return CodeFor(errno, "");
    if (lseek(file.Handle, static_cast<off_t>(size), SEEK_SET) < 0)
        return CodeFor(errno, "");
    return 0;
}

int CloseFile(PlatformFile& file)
{
    int handle = file.Handle;
    file.Handle = -1;
    if (handle < 0)
        return 0;
    // The handle is gone after close whatever it answers, so a test fault comes after it.
    int error = close(handle) == 0 ? 0 : errno;
    if (int injected = InjectedFault(PlatformOperation::Close))
        error = injected;
    if (error == 0 || error == EINTR)
        return 0;
    // A close that reports a lost write is a write that did not complete.
    if (error == ENOSPC || error == EDQUOT || error == EIO)
        return CodeWriteFailed;
    return CodeFor(error, "");
}

void DropFile(PlatformFile& file)
{
    if (file.Handle >= 0)
        close(file.Handle);
    file.Handle = -1;
}

bool IsReadableFile(const std::string& name)
{
    if (name.empty())
        return false;
    // Non-blocking, so that a named pipe without a writer cannot hold the test up.
    int handle = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Without a free handle nothing can be told about the file, and calling it missing would
    // name the wrong problem: the open that follows fails and says that too many are open.
    if (handle < 0)
        return errno == EMFILE || errno == ENFILE;
    struct stat info {};
    bool readable = fstat(handle, &info) == 0 && !S_ISDIR(info.st_mode);
    close(handle);
    return readable;
}

bool NamesSameFile(const std::string& first, const std::string& second)
{
    struct stat a {}, b {};
    if (first.empty() || second.empty())
        return false;
    if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

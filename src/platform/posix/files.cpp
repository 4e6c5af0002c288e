// Files over POSIX calls, with the system's error numbers turned into the run's codes.
#include "platform/files.h"

#include "platform/faults.h"
#include "platform/name_parts.h"
#include "platform/posix/error_codes.h"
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

// A directory that was removed while still in use (a working directory) holds no files.
bool IsLiveDirectory(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_nlink > 0;
}

// The target of a symbolic link, empty where it cannot be read; false when the name is no link.
bool ReadLink(const std::string& name, std::string& target)
{
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return false;
    target.assign(static_cast<std::size_t>(info.st_size) + 1, '\0');
    ssize_t length = readlink(name.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
        target.clear();
        return true;
    }
    target.resize(static_cast<std::size_t>(length));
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

// name is empty where the failing operation names no file.
int CodeFor(int error, const std::string& name)
{
    return error == ENOENT && !name.empty() ? CodeForMissing(name) : CodeForError(error);
}

int OpenCodeFor(int error, const std::string& name, PlatformOperation operation)
{
    // A file being created needs only its directories, so whatever open did not find is one.
    if (error == ENOENT && operation == PlatformOperation::Create)
        return CodePathMissing;
    return CodeFor(error, name);
}

// A file opened for reading and writing that may only be written is opened for writing
// alone: what it holds is then not known, as a test of it that cannot read it finds.
int OpenHandle(const std::string& name, int flags)
{
    int handle;
    do
        handle = open(name.c_str(), flags | O_CLOEXEC, 0666);
    while (Interrupted(handle));
    if (handle < 0 && errno == EACCES && (flags & O_ACCMODE) == O_RDWR)
        return OpenHandle(name, (flags & ~O_ACCMODE) | O_WRONLY);
    return handle;
}

// created, when given, asks for a file that is made here to be told from one that was there:
// the open is tried first as that of a new file, where the name's links lead, and created
// is that name when it succeeds.
int OpenWith(const std::string& name, int flags, PlatformOperation operation,
             PlatformFile& file, std::string* created = nullptr)
{
    if (name.empty())
        return CodePathMissing;
    if (int error = InjectedFault(operation))
        return OpenCodeFor(error, name, operation);
    int handle = -1;
    if (created != nullptr) {
        std::string target = LinkTarget(name, ReadLink);
        handle = OpenHandle(target, flags | O_EXCL);
        if (handle >= 0)
            *created = std::move(target);
    }
    if (created == nullptr || (handle < 0 && errno == EEXIST))
        handle = OpenHandle(name, flags);
    if (Stopping(handle))
        return CodeStopped;
    if (handle < 0)
        return OpenCodeFor(errno, name, operation);
    file.Handle = handle;
    return 0;
}

// A test build may let only part of the data through and then fail.
int WriteCounted(PlatformOperation operation, std::intptr_t handle, const char* data, std::size_t size,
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

// Only regular files are locked and emptied: a device or a pipe is written as it is.
bool IsRegularFile(const PlatformFile& file)
{
    struct stat info {};
    return fstat(static_cast<int>(file.Handle), &info) != 0 || S_ISREG(info.st_mode);
}

} // namespace

int OpenForReading(const std::string& name, PlatformFile& file)
{
    return OpenWith(name, O_RDONLY, PlatformOperation::Open, file);
}

// Opened without emptying, so that a file another run is writing is not touched before the
// lock tells. A regular file, or a name that names nothing yet, is opened for reading too, so
// that what it holds can be read through the file the run has locked; a device or a pipe for
// writing alone, as reading one may take what is meant for another.
int OpenOutput(const std::string& name, PlatformFile& file, std::string* created)
{
    if (created != nullptr)
        created->clear();
    struct stat info {};
    bool special = stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    int code = OpenWith(name, (special ? O_WRONLY : O_RDWR) | O_CREAT, PlatformOperation::Create,
                        file, created);
    if (code != 0 || !IsRegularFile(file))
        return code;
    if (flock(file.Handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        DropFile(file);
        if (created != nullptr)
            created->clear();
        return CodeFileLocked;
    }
    // A file system that keeps no locks (flock failing otherwise) still takes the file.
    return 0;
}

bool ReadOutputStart(PlatformFile& file, char* buffer, std::size_t count, std::size_t& got)
{
    got = 0;
    struct stat info {};
    if (fstat(file.Handle, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    while (got < count) {
        ssize_t length = pread(file.Handle, buffer + got, count - got, static_cast<off_t>(got));
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0) {
            got = 0;
            return false;
        }
        if (length == 0)
            break;
        got += static_cast<std::size_t>(length);
    }
    return true;
}

int EmptyOutput(PlatformFile& file)
{
    if (IsRegularFile(file) && ftruncate(file.Handle, 0) != 0)
        return CodeForError(errno);
    return 0;
}

// Removed only while the name still leads to the file the run holds, so that a file put
// there since stays.
void RemoveOutput(PlatformFile& file, const std::string& created)
{
    struct stat held {}, named {};
    if (!created.empty() && file.Handle >= 0 && fstat(file.Handle, &held) == 0 &&
        lstat(created.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
        InjectedFault(PlatformOperation::Remove);
        unlink(created.c_str());
    }
    DropFile(file);
}

int ReadSome(PlatformFile& file, char* buffer, std::size_t capacity, std::size_t& got)
{
    if (int error = InjectedFault(PlatformOperation::Read)) {
        got = 0;
        return CodeForError(error);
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
        return CodeForError(errno);
    }
    got = static_cast<std::size_t>(count);
    return 0;
}

int WriteAll(PlatformFile& file, const char* data, std::size_t size, std::size_t& written)
{
    return WriteCounted(PlatformOperation::Write, file.Handle, data, size, written);
}

std::intptr_t StandardOutput()
{
    return STDOUT_FILENO;
}

int WriteAllToConsole(std::intptr_t handle, const char* data, std::size_t size, std::size_t& written)
{
    return WriteCounted(PlatformOperation::ConsoleWrite, handle, data, size, written);
}

int CutFile(PlatformFile& file, std::uint64_t size)
{
    if (ftruncate(file.Handle, static_cast<off_t>(size)) != 0)
        return CodeForError(errno);
    if (lseek(file.Handle, static_cast<off_t>(size), SEEK_SET) < 0)
        return CodeForError(errno);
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
    return CodeForCloseError(error);
}

void DropFile(PlatformFile& file)
{
    if (file.Handle >= 0)
        close(file.Handle);
    file.Handle = -1;
}

void RemoveFile(const std::string& name)
{
    InjectedFault(PlatformOperation::Remove);
    unlink(name.c_str());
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

bool ReadRegularFileStart(const std::string& name, std::size_t count, std::string& start)
{
    start.clear();
    // A device or a pipe is left unopened: opening one may do more than give access to it.
    struct stat info {};
    if (name.empty() || stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    int handle = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (handle < 0)
        return false;
    bool regular = fstat(handle, &info) == 0 && S_ISREG(info.st_mode);
    start.resize(count);
    std::size_t got = 0;
    while (regular && got < count) {
        ssize_t length = read(handle, start.data() + got, count - got);
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0)
            regular = false;
        if (length <= 0)
            break;
        got += static_cast<std::size_t>(length);
    }
    close(handle);
    start.resize(got);
    return regular;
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

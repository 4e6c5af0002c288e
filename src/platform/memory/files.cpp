// Files held in memory, for the fuzzing build: a run opens, reads, writes, cuts and locks
// them as it does the system's, and none of it makes a system call. Names are taken as they
// are written (no links, no "." or ".." parts); a directory is there when a file was put in
// it. The failures a test build injects are POSIX error numbers, turned into the codes the
// POSIX layer gives for them.
#include "platform/files.h"

#include "platform/faults.h"
#include "platform/memory_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

struct MemoryFileRecord {
    std::string Name; // empty: a file without a name, or one that was removed
    std::string Bytes;
    int Handles = 0;     // the handles open on it
    bool Locked = false; // an output handle holds it for its run
};

// An open handle; the handle's number is its place in the list.
struct MemoryHandle {
    int File = -1; // the file's place in its list, -1: the handle is free
    std::size_t Position = 0;
    bool Reads = false;
    bool Writes = false;
    bool Locks = false;
};

// Places are reused, so that a run after the first allocates nothing here.
std::vector<MemoryFileRecord> Files;
std::vector<MemoryHandle> Handles;
std::intptr_t StandardOutputHandle = -1;

int FindFile(const std::string& name)
{
    if (name.empty())
        return -1;
    for (std::size_t i = 0; i < Files.size(); ++i)
        if (Files[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

// A place for a new file: one no name and no handle holds any more, else a new one.
int NewFile(const std::string& name)
{
    auto free = std::find_if(Files.begin(), Files.end(), [](const MemoryFileRecord& file) {
        return file.Name.empty() && file.Handles == 0;
    });
    if (free == Files.end())
        free = Files.insert(Files.end(), MemoryFileRecord{});
    free->Name = name;
    free->Bytes.clear();
    free->Locked = false;
    return static_cast<int>(free - Files.begin());
}

std::string DirectoryOf(const std::string& name)
{
    std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return name.substr(0, slash);
}

// The current directory and the root are always there, any other once it holds a file.
bool IsDirectory(const std::string& path)
{
    if (path == "." || path == "/")
        return true;
    std::string inside = path + "/";
    return std::any_of(Files.begin(), Files.end(), [&](const MemoryFileRecord& file) {
        return file.Name.starts_with(inside);
    });
}

int CodeForMissing(const std::string& name)
{
    return IsDirectory(DirectoryOf(name)) ? CodeFileMissing : CodePathMissing;
}

// name is empty where the failing operation names no file.
int CodeFor(int error, const std::string& name)
{
    switch (error) {
    case ENOENT:
        return name.empty() ? CodeFileMissing : CodeForMissing(name);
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

MemoryHandle* HandleOf(std::intptr_t handle)
{
    if (handle < 0 || static_cast<std::size_t>(handle) >= Handles.size() ||
        Handles[static_cast<std::size_t>(handle)].File < 0)
        return nullptr;
    return &Handles[static_cast<std::size_t>(handle)];
}

PlatformFile OpenHandle(int file, bool reads, bool writes, bool locks)
{
    auto free = std::find_if(Handles.begin(), Handles.end(),
                             [](const MemoryHandle& handle) { return handle.File < 0; });
    if (free == Handles.end())
        free = Handles.insert(Handles.end(), MemoryHandle{});
    *free = MemoryHandle{file, 0, reads, writes, locks};
    ++Files[static_cast<std::size_t>(file)].Handles;
    Files[static_cast<std::size_t>(file)].Locked |= locks;
    return PlatformFile{free - Handles.begin()};
}

// The handle is free again; a file that has lost its name goes with its last handle.
void ReleaseHandle(MemoryHandle& handle)
{
    MemoryFileRecord& file = Files[static_cast<std::size_t>(handle.File)];
    --file.Handles;
    if (handle.Locks)
        file.Locked = false;
    if (file.Name.empty() && file.Handles == 0)
        file.Bytes.clear();
    handle = MemoryHandle{};
}

// Where the name is a directory, no file opens.
bool IsDirectoryName(const std::string& name)
{
    return name == "." || name == "/" || name.ends_with('/') || IsDirectory(name);
}

// A test build may let only part of the data through and then fail.
int WriteCounted(PlatformOperation operation, std::intptr_t handle, const char* data,
                 std::size_t size, std::size_t& written)
{
    std::size_t room = size;
    bool failing = InjectedFault(operation, room) != 0;
    written = 0;
    if (room == 0)
        return failing ? CodeWriteFailed : 0;
    MemoryHandle* open = HandleOf(handle);
    if (open == nullptr || !open->Writes)
        return CodeWriteFailed;
    std::string& bytes = Files[static_cast<std::size_t>(open->File)].Bytes;
    if (bytes.size() < open->Position + room)
        bytes.resize(open->Position + room);
    std::memcpy(bytes.data() + open->Position, data, room);
    open->Position += room;
    written = room;
    return failing ? CodeWriteFailed : 0;
}

} // namespace

int OpenForReading(const std::string& name, PlatformFile& file)
{
    if (name.empty())
        return CodePathMissing;
    if (int error = InjectedFault(PlatformOperation::Open))
        return CodeFor(error, name);
    int found = FindFile(name);
    if (found < 0)
        return IsDirectoryName(name) ? CodeAccessDenied : CodeForMissing(name);
    file = OpenHandle(found, true, false, false);
    return 0;
}

// Opened without emptying, so that a file another run is writing is not touched before the
// lock tells.
int OpenOutput(const std::string& name, PlatformFile& file, std::string* created)
{
    if (created != nullptr)
        created->clear();
    if (name.empty())
        return CodePathMissing;
    // A file being created needs only its directories, so whatever is not found is one.
    if (int error = InjectedFault(PlatformOperation::Create))
        return error == ENOENT ? CodePathMissing : CodeFor(error, name);
    if (IsDirectoryName(name))
        return CodeAccessDenied;
    int found = FindFile(name);
    bool made = false;
    if (found < 0) {
        if (!IsDirectory(DirectoryOf(name)))
            return CodePathMissing;
        found = NewFile(name);
        made = true;
    }
    if (Files[static_cast<std::size_t>(found)].Locked)
        return CodeFileLocked;
    file = OpenHandle(found, true, true, true);
    if (made && created != nullptr)
        *created = name;
    return 0;
}

bool ReadOutputStart(PlatformFile& file, char* buffer, std::size_t count, std::size_t& got)
{
    got = 0;
    MemoryHandle* open = HandleOf(file.Handle);
    if (open == nullptr)
        return false;
    const std::string& bytes = Files[static_cast<std::size_t>(open->File)].Bytes;
    got = std::min(count, bytes.size());
    std::memcpy(buffer, bytes.data(), got);
    return true;
}

int EmptyOutput(PlatformFile& file)
{
    if (MemoryHandle* open = HandleOf(file.Handle))
        Files[static_cast<std::size_t>(open->File)].Bytes.clear();
    return 0;
}

int CreateEmpty(const std::string& name, PlatformFile& file)
{
    int code = OpenOutput(name, file);
    if (code == 0 && (code = EmptyOutput(file)) != 0)
        DropFile(file);
    return code;
}

// Removed only while the name still leads to the file the run holds, so that a file put
// there since stays.
void RemoveOutput(PlatformFile& file, const std::string& created)
{
    MemoryHandle* open = HandleOf(file.Handle);
    if (open != nullptr && !created.empty() && FindFile(created) == open->File)
        RemoveFile(created);
    DropFile(file);
}

int ReadSome(PlatformFile& file, char* buffer, std::size_t capacity, std::size_t& got)
{
    got = 0;
    if (int error = InjectedFault(PlatformOperation::Read))
        return CodeFor(error, "");
    MemoryHandle* open = HandleOf(file.Handle);
    if (open == nullptr || !open->Reads)
        return CodeFor(EBADF, "");
    const std::string& bytes = Files[static_cast<std::size_t>(open->File)].Bytes;
    if (open->Position < bytes.size()) {
        got = std::min(capacity, bytes.size() - open->Position);
        std::memcpy(buffer, bytes.data() + open->Position, got);
        open->Position += got;
    }
    return 0;
}

int WriteAll(PlatformFile& file, const char* data, std::size_t size, std::size_t& written)
{
    return WriteCounted(PlatformOperation::Write, file.Handle, data, size, written);
}

// The process's standard output is a file without a name like the others, made at its first
// use; a harness points the console at a file of its own instead.
std::intptr_t StandardOutput()
{
    if (StandardOutputHandle < 0)
        StandardOutputHandle = OpenMemoryFile("").Handle;
    return StandardOutputHandle;
}

int WriteAllToConsole(std::intptr_t handle, const char* data, std::size_t size, std::size_t& written)
{
    return WriteCounted(PlatformOperation::ConsoleWrite, handle, data, size, written);
}

int CutFile(PlatformFile& file, std::uint64_t size)
{
    MemoryHandle* open = HandleOf(file.Handle);
    if (open == nullptr || !open->Writes)
        return CodeFor(open == nullptr ? EBADF : EINVAL, "");
    Files[static_cast<std::size_t>(open->File)].Bytes.resize(static_cast<std::size_t>(size));
    open->Position = static_cast<std::size_t>(size);
    return 0;
}

int CloseFile(PlatformFile& file)
{
    std::intptr_t handle = file.Handle;
    file.Handle = -1;
    if (handle < 0)
        return 0;
    MemoryHandle* open = HandleOf(handle);
    int error = open == nullptr ? EBADF : 0;
    if (open != nullptr)
        ReleaseHandle(*open);
    // The handle is gone whatever the close answers, so a test fault comes after it.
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
    if (MemoryHandle* open = HandleOf(file.Handle))
        ReleaseHandle(*open);
    file.Handle = -1;
}

// The name goes at once; the bytes stay while a handle has the file open.
void RemoveFile(const std::string& name)
{
    int found = FindFile(name);
    if (found < 0)
        return;
    MemoryFileRecord& file = Files[static_cast<std::size_t>(found)];
    file.Name.clear();
    if (file.Handles == 0)
        file.Bytes.clear();
}

bool IsReadableFile(const std::string& name)
{
    return FindFile(name) >= 0;
}

bool ReadRegularFileStart(const std::string& name, std::size_t count, std::string& start)
{
    start.clear();
    int found = FindFile(name);
    if (found < 0)
        return false;
    start.assign(Files[static_cast<std::size_t>(found)].Bytes, 0, count);
    return true;
}

bool NamesSameFile(const std::string& first, const std::string& second)
{
    int file = FindFile(first);
    return file >= 0 && file == FindFile(second);
}

bool PutMemoryFile(const std::string& name, std::string_view bytes)
{
    if (name.empty() || IsDirectoryName(name))
        return false;
    int found = FindFile(name);
    if (found < 0)
        found = NewFile(name);
    Files[static_cast<std::size_t>(found)].Bytes.assign(bytes);
    return true;
}

PlatformFile OpenMemoryFile(std::string_view bytes)
{
    int file = NewFile("");
    Files[static_cast<std::size_t>(file)].Bytes.assign(bytes);
    return OpenHandle(file, true, true, false);
}

const std::string* FindMemoryFile(const std::string& name)
{
    int found = FindFile(name);
    return found < 0 ? nullptr : &Files[static_cast<std::size_t>(found)].Bytes;
}

std::string_view MemoryFileBytes(const PlatformFile& file)
{
    MemoryHandle* open = HandleOf(file.Handle);
    return open == nullptr ? std::string_view() : Files[static_cast<std::size_t>(open->File)].Bytes;
}

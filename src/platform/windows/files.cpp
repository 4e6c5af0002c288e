// Files over the Windows API, with the system's error codes turned into the run's codes.
// Names are UTF-8 and go to the system's wide calls, so that every name works.
#include "platform/files.h"

#include "platform/faults.h"
#include "platform/process.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <algorithm>

namespace {

// Every other program may go on reading and writing the files a run uses, as on other
// systems; a CAM file is kept from other writers by its lock alone.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// One call reads or writes at most this much, as its count is 32 bits wide; a console
// window takes smaller pieces still.
constexpr std::size_t LargestTransfer = 1u << 30;
constexpr std::size_t LargestConsolePiece = 8192;

HANDLE HandleOf(const PlatformFile& file)
{
    return reinterpret_cast<HANDLE>(file.Handle);
}

std::intptr_t HandleValue(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

// A stop request cancels the read or write the program waits in (as a signal cuts short a
// call elsewhere); the call then fails this way.
bool CutShortByStop(DWORD error)
{
    return error == ERROR_OPERATION_ABORTED && StopRequest.load(std::memory_order_relaxed) != 0;
}

// The error codes of Windows are the run's codes; a directory of the path that is not one
// counts as a missing directory, as on every system.
int CodeFor(DWORD error)
{
    if (error == ERROR_DIRECTORY)
        return CodePathMissing;
    return error >= 1 && error <= 255 ? static_cast<int>(error) : 255;
}

// The whole path of a name, in the system's form; empty when it has none.
std::wstring FullPath(const std::wstring& name)
{
    DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::wstring full(needed, L'\0');
    DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return {};
    full.resize(length);
    return full;
}

bool StartsWith(const std::wstring& text, const wchar_t* start)
{
    return text.rfind(start, 0) == 0;
}

// The name as the wide calls take it. A path of MAX_PATH characters or more, once it is
// made whole, is given in the \\?\ form that has no such limit, so that long names work.
// (Directories are limited to 12 characters less, room for an 8.3 name in them.)
std::wstring SystemName(const std::string& name)
{
    std::wstring wide = WideFromUtf8(name);
    if (StartsWith(wide, L"\\\\?\\"))
        return wide;
    std::wstring full = FullPath(wide);
    if (full.size() < MAX_PATH - 12)
        return wide;
    if (StartsWith(full, L"\\\\.\\") || StartsWith(full, L"\\\\?\\"))
        return full;
    if (StartsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Devices (NUL, CON, COM1) and pipes, which the system names in the \\.\ form.
bool IsDeviceName(const std::string& name)
{
    std::wstring wide = WideFromUtf8(name);
    return StartsWith(wide, L"\\\\.\\") || StartsWith(FullPath(wide), L"\\\\.\\");
}

HANDLE OpenHandle(const std::string& name, DWORD access, DWORD disposition, DWORD flags)
{
    return CreateFileW(SystemName(name).c_str(), access, ShareAll, nullptr, disposition,
                       flags, nullptr);
}

// A file being created needs only its directories, so whatever the system did not find is
// one (the system says "file not found" where a link leads into a missing directory).
int OpenCodeFor(DWORD error, PlatformOperation operation)
{
    if (error == ERROR_FILE_NOT_FOUND && operation == PlatformOperation::Create)
        return CodePathMissing;
    return CodeFor(error);
}

int OpenWith(const std::string& name, DWORD access, DWORD disposition,
             PlatformOperation operation, PlatformFile& file)
{
    if (name.empty())
        return CodePathMissing;
    if (int error = InjectedFault(operation))
        return OpenCodeFor(static_cast<DWORD>(error), operation);
    HANDLE handle = OpenHandle(name, access, disposition, FILE_ATTRIBUTE_NORMAL);
    // A file that may be written but not read (or removed) is opened for writing alone.
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED &&
        (access & GENERIC_READ) != 0)
        handle = OpenHandle(name, GENERIC_WRITE, disposition, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return CutShortByStop(error) ? CodeStopped : OpenCodeFor(error, operation);
    }
    file.Handle = HandleValue(handle);
    return 0;
}

bool IsDiskFile(HANDLE handle)
{
    return GetFileType(handle) == FILE_TYPE_DISK;
}

int SetSize(HANDLE handle, std::uint64_t size)
{
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(handle, position, nullptr, FILE_BEGIN) || !SetEndOfFile(handle))
        return CodeFor(GetLastError());
    return 0;
}

// The whole of data, in pieces the call can count; a test build may let only part of the
// data through and then fail.
int WriteCounted(PlatformOperation operation, HANDLE handle, const char* data,
                 std::size_t size, std::size_t& written)
{
    std::size_t room = size;
    bool failing = InjectedFault(operation, room) != 0;
    written = 0;
    while (written < room) {
        DWORD piece = static_cast<DWORD>(std::min(room - written, LargestTransfer));
        DWORD count = 0;
        if (!WriteFile(handle, data + written, piece, &count, nullptr) || count == 0)
            return CutShortByStop(GetLastError()) ? CodeStopped : CodeWriteFailed;
        written += count;
        // A pipe that took part of the data when a stop request came would make the rest
        // wait again.
        if (written < room && StopRequest.load(std::memory_order_relaxed) != 0)
            return CodeStopped;
    }
    return failing ? CodeWriteFailed : 0;
}

// A console window takes text in UTF-16, so that every character shows whatever its code
// page; bytes that are not UTF-8 show as U+FFFD.
int WriteToConsoleWindow(PlatformOperation operation, HANDLE handle, const char* data,
                         std::size_t size, std::size_t& written)
{
    std::size_t room = size;
    bool failing = InjectedFault(operation, room) != 0;
    written = 0;
    std::wstring wide = WideFromUtf8(std::string_view(data, room));
    std::size_t done = 0;
    while (done < wide.size()) {
        DWORD piece = static_cast<DWORD>(std::min(wide.size() - done, LargestConsolePiece));
        DWORD count = 0;
        if (!WriteConsoleW(handle, wide.data() + done, piece, &count, nullptr) || count == 0)
            return CutShortByStop(GetLastError()) ? CodeStopped : CodeWriteFailed;
        done += count;
    }
    written = room;
    return failing ? CodeWriteFailed : 0;
}

} // namespace

int OpenForReading(const std::string& name, PlatformFile& file)
{
    return OpenWith(name, GENERIC_READ, OPEN_EXISTING, PlatformOperation::Open, file);
}

// Opened without emptying, so that a file another run is writing is not touched before the
// lock tells. The lock covers every byte the file can have and keeps other processes from
// reading and writing it too, for as long as the handle is open. A file is opened for
// reading and removing too, so that what it holds is read through the handle the run has
// locked and a file the run made is removed through it; a device or a pipe for writing alone.
int OpenOutput(const std::string& name, PlatformFile& file, std::string* created)
{
    if (created != nullptr)
        created->clear();
    DWORD access = IsDeviceName(name) ? GENERIC_WRITE : GENERIC_READ | GENERIC_WRITE | DELETE;
    int code = OpenWith(name, access, OPEN_ALWAYS, PlatformOperation::Create, file);
    // A file that was there already is opened with this as its last error; one made through a
    // link that led nowhere is made where the link leads, and the handle is that file's.
    if (created != nullptr && code == 0 && GetLastError() != ERROR_ALREADY_EXISTS)
        *created = name;
    if (code != 0 || !IsDiskFile(HandleOf(file)))
        return code;
    OVERLAPPED whole {};
    if (!LockFileEx(HandleOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                    MAXDWORD, MAXDWORD, &whole)) {
        DWORD error = GetLastError();
        // A file system that keeps no locks still takes the file.
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION) {
            DropFile(file);
            if (created != nullptr)
                created->clear();
            return CodeFileLocked;
        }
    }
    return 0;
}

// Read from the start and put back there, where the run's writes begin.
bool ReadOutputStart(PlatformFile& file, char* buffer, std::size_t count, std::size_t& got)
{
    got = 0;
    HANDLE handle = HandleOf(file);
    if (!IsDiskFile(handle))
        return false;
    bool read = true;
    while (read && got < count) {
        OVERLAPPED at {};
        at.Offset = static_cast<DWORD>(got);
        DWORD length = 0;
        read = ReadFile(handle, buffer + got, static_cast<DWORD>(count - got), &length, &at) != 0;
        if (!read && GetLastError() == ERROR_HANDLE_EOF)
            read = true;
        if (!read || length == 0)
            break;
        got += length;
    }
    LARGE_INTEGER beginning {};
    SetFilePointerEx(handle, beginning, nullptr, FILE_BEGIN);
    if (!read)
        got = 0;
    return read;
}

int EmptyOutput(PlatformFile& file)
{
    return IsDiskFile(HandleOf(file)) ? SetSize(HandleOf(file), 0) : 0;
}

int CreateEmpty(const std::string& name, PlatformFile& file)
{
    int code = OpenOutput(name, file);
    if (code == 0 && (code = EmptyOutput(file)) != 0)
        DropFile(file);
    return code;
}

// Through the handle, which is the file's and not a link's; by its name when the handle may
// not remove it.
void RemoveOutput(PlatformFile& file, const std::string& created)
{
    if (created.empty() || file.Handle == -1) {
        DropFile(file);
        return;
    }
    FILE_DISPOSITION_INFO removed {};
    removed.DeleteFile = TRUE;
    bool marked = SetFileInformationByHandle(HandleOf(file), FileDispositionInfo, &removed,
                                             sizeof removed);
    DropFile(file);
    if (!marked)
        DeleteFileW(SystemName(created).c_str());
}

int ReadSome(PlatformFile& file, char* buffer, std::size_t capacity, std::size_t& got)
{
    got = 0;
    if (int error = InjectedFault(PlatformOperation::Read))
        return CodeFor(static_cast<DWORD>(error));
    DWORD count = 0;
    DWORD wanted = static_cast<DWORD>(std::min(capacity, LargestTransfer));
    if (!ReadFile(HandleOf(file), buffer, wanted, &count, nullptr)) {
        DWORD error = GetLastError();
        // A pipe whose writer has gone has come to its end.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
            return 0;
        return CutShortByStop(error) ? CodeStopped : CodeFor(error);
    }
    got = count;
    return 0;
}

int WriteAll(PlatformFile& file, const char* data, std::size_t size, std::size_t& written)
{
    return WriteCounted(PlatformOperation::Write, HandleOf(file), data, size, written);
}

// Asked for at each write, as a process may be given another standard output while it runs.
std::intptr_t StandardOutput()
{
    return HandleValue(GetStdHandle(STD_OUTPUT_HANDLE));
}

int WriteAllToConsole(std::intptr_t handle, const char* data, std::size_t size,
                      std::size_t& written)
{
    HANDLE console = reinterpret_cast<HANDLE>(handle);
    DWORD mode = 0;
    if (GetConsoleMode(console, &mode))
        return WriteToConsoleWindow(PlatformOperation::ConsoleWrite, console, data, size,
                                    written);
    return WriteCounted(PlatformOperation::ConsoleWrite, console, data, size, written);
}

int CutFile(PlatformFile& file, std::uint64_t size)
{
    return SetSize(HandleOf(file), size);
}

int CloseFile(PlatformFile& file)
{
    HANDLE handle = HandleOf(file);
    file.Handle = -1;
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    // The handle is gone after the call whatever it answers, so a test fault comes after it.
    DWORD error = CloseHandle(handle) ? 0 : GetLastError();
    if (int injected = InjectedFault(PlatformOperation::Close))
        error = static_cast<DWORD>(injected);
    if (error == 0)
        return 0;
    // A close that reports a lost write is a write that did not complete.
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return CodeWriteFailed;
    return CodeFor(error);
}

void DropFile(PlatformFile& file)
{
    if (file.Handle != -1)
        CloseHandle(HandleOf(file));
    file.Handle = -1;
}

void RemoveFile(const std::string& name)
{
    DeleteFileW(SystemName(name).c_str());
}

bool IsReadableFile(const std::string& name)
{
    if (name.empty())
        return false;
    // A directory does not open this way (it needs backup semantics), so whatever opens is
    // a file.
    HANDLE handle = OpenHandle(name, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    // Without a free handle nothing can be told about the file, and calling it missing would
    // name the wrong problem: the open that follows fails and says that too many are open.
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_TOO_MANY_OPEN_FILES;
    CloseHandle(handle);
    return true;
}

bool ReadRegularFileStart(const std::string& name, std::size_t count, std::string& start)
{
    start.clear();
    // A device or a pipe is left unopened: opening one may do more than give access to it.
    if (name.empty() || IsDeviceName(name))
        return false;
    DWORD attributes = GetFileAttributesW(SystemName(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    HANDLE handle = OpenHandle(name, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool regular = IsDiskFile(handle);
    start.resize(count);
    std::size_t got = 0;
    while (regular && got < count) {
        DWORD length = 0;
        DWORD wanted = static_cast<DWORD>(std::min(count - got, LargestTransfer));
        if (!ReadFile(handle, start.data() + got, wanted, &length, nullptr))
            regular = false;
        if (length == 0)
            break;
        got += length;
    }
    CloseHandle(handle);
    start.resize(got);
    return regular;
}

bool NamesSameFile(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty())
        return false;
    BY_HANDLE_FILE_INFORMATION info[2] {};
    const std::string* names[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        // Asking for no access at all opens any file or directory, whoever holds it.
        HANDLE handle = OpenHandle(*names[i], 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        bool known = GetFileInformationByHandle(handle, &info[i]);
        CloseHandle(handle);
        if (!known)
            return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

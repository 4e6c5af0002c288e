// Scratch directories and whole-file reading and writing, for the tests, the fuzz targets
// and the tools.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Who must be able to reach a scratch directory: its owner only, or also an unprivileged
// user that a test runs a program as (then it lies where every user can reach it and anyone
// may create files in it).
enum class ScratchReach { Owner, Everyone };

// A fresh directory, removed with all it holds when the value goes, unless Keep is set (a
// failed test keeps its files for a look). Base is where it is made; empty: the system's
// temporary directory.
struct ScratchDir {
    std::string Path;
    bool Keep = false;
    explicit ScratchDir(ScratchReach reach = ScratchReach::Owner, const std::string& base = "");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string operator/(const std::string& name) const { return Path + "/" + name; }
};

// True when every directory from the root down to path lets any user pass (and path itself,
// when it is a directory), so that an unprivileged user can reach what lies there.
bool ReachableByEveryone(const std::string& path);

// Where a directory that every user can reach may be made: the system's temporary
// directory, or else the first of /tmp, /var/tmp and /dev/shm that everyone can reach and
// write; empty when there is none.
std::string BaseReachableByEveryone();

// Writes bytes as the whole file; throws std::runtime_error when that fails.
void WriteFile(const std::string& path, std::string_view bytes);

// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> ReadFile(const std::string& path);

// True when text is empty or ends in CR LF and holds no CR or LF anywhere else but in CR LF.
bool WholeCrLfLines(std::string_view text);

// The first count lines (CR LF included) of text, or all when it has fewer.
std::string FirstLines(const std::string& text, std::size_t count);

// How many line feeds text holds.
std::size_t LineCount(std::string_view text);

// Scratch directories and whole-file reading and writing for the reliability tests.
#pragma once

#include <optional>
#include <string>

// A fresh directory under the system's temporary directory, removed with all it holds.
struct ScratchDir {
    std::string Path;
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string operator/(const std::string& name) const { return Path + "/" + name; }
};

void WriteFile(const std::string& path, const std::string& bytes);

// The file's bytes, or nothing when it does not exist.
std::optional<std::string> ReadFile(const std::string& path);

// True when text is empty or ends in CR LF and holds no CR or LF anywhere else but in CR LF.
bool WholeCrLfLines(const std::string& text);

// The first count lines (CR LF included) of text, or all when it has fewer.
std::string FirstLines(const std::string& text, std::size_t count);

// How many line feeds text holds.
std::size_t LineCount(const std::string& text);

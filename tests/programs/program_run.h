// Running a built program as a child process in a scratch directory, and the file functions
// that the tests of whole runs share.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProgramResult {
    std::string Console; // everything the program wrote to its standard output
    int Status = -1;     // the exit status, or 1000 + the signal that ended it
};

// program is an absolute path; the child runs with directory as its working directory.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& directory);

// A fresh, empty directory, removed with everything in it when the value goes.
struct ScratchDirectory {
    std::filesystem::path Path;
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
};

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
// The file's bytes; a missing file reads as a marker that no CAM file can hold.
std::string ReadFileBytes(const std::filesystem::path& path);
inline constexpr const char* MissingFile = "<no such file>";

// The console bytes of the banner, with CR LF line ends.
std::string BannerLines();

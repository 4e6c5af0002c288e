// Scratch directories and whole-file helpers over POSIX calls.
#include "scratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Gives a test a directory of its own and the means to fill, read back and measure files in it.
// The constructor throws when it cannot make the directory, so a living object has a Path to build
// names from. The text helpers work on bytes in memory, so a file passes through ReadFile first.
ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lensmith-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so pattern must be writable and holds the real
    // path afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch directory");
    Path = pattern;
}

ScratchDir::~ScratchDir()
{
    // An exception leaving a destructor would end the process, so failures land here instead.
    std::error_code ignored;
    // Modes a test set must not keep the directory from going.
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Path, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WholeCrLfLines(const std::string& text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        bool carriageReturn = text[at] == '\r';
        bool lineFeed = text[at] == '\n';
        if (carriageReturn && (at + 1 == text.size() || text[at + 1] != '\n'))
            return false;
        if (lineFeed && (at == 0 || text[at - 1] != '\r'))
            return false;
    }
    // The loop accepts "a\r\nb"; its unended last line fails here.
    return text.empty() || text.back() == '\n';
}

std::string FirstLines(const std::string& text, std::size_t count)
{
    // One past the last line feed taken: for "a\r\nb" and count 1, find gives 2 and end becomes 3.
    std::size_t end = 0;
    for (std::size_t line = 0; line < count; ++line) {
        std::size_t lineFeed = text.find('\n', end);
        if (lineFeed == std::string::npos)
            return text;
        end = lineFeed + 1;
    }
    return text.substr(0, end);
}

std::size_t LineCount(const std::string& text)
{
    // An unended last line is not counted: "a\nb" gives 1.
    std::size_t count = 0;
    for (char c : text)
        count += c == '\n';
    return count;
}

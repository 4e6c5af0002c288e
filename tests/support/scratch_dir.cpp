// Scratch directories over mkdtemp, and whole-file helpers.
#include "scratch_dir.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Modes a test set (a directory nobody may enter or write) must not keep its scratch
// directory from going: every directory below gets its owner's rights back first.
void MakeRemovable(const std::string& directory)
{
    // The rights come first, since without them the directory could be neither listed nor entered.
    // A chmod that fails is not reported; if opendir then fails too, this branch is left as it is.
    chmod(directory.c_str(), 0700);
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr)
        return;
    // The subdirectories are gathered first and entered after closedir, so only one listing is
    // open at a time however deep the tree is.
    std::vector<std::string> below;
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status;
        std::string path = directory + "/" + name;
        // lstat does not follow links, so a link to a directory is not entered and no modes are
        // changed outside the scratch directory.
        if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            below.push_back(path);
    }
    closedir(listing);
    for (const std::string& path : below)
        MakeRemovable(path);
}

} // namespace

ScratchDir::ScratchDir(ScratchReach reach, const std::string& base)
{
    // A base that is given is used as it is, without a check that everyone can reach it; the
    // search runs only when it is empty.
    std::string where = base;
    if (where.empty() && reach == ScratchReach::Everyone)
        where = BaseReachableByEveryone();
    if (where.empty() && reach == ScratchReach::Everyone)
        throw std::runtime_error("no directory here that every user can reach");
    if (where.empty())
        where = fs::temp_directory_path().string();
    std::string pattern = where + "/lensmith-XXXXXX";
    // mkdtemp writes the final name over the X characters in pattern itself, so it needs the
    // writable buffer.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch directory in " + where);
    Path = pattern;
    // mkdtemp gives the owner alone access (0700), so the rights for everyone have to be added
    // afterwards.
    if (reach == ScratchReach::Everyone && chmod(Path.c_str(), 0777) != 0)
        throw std::runtime_error("cannot open the scratch directory " + Path + " to everyone");
}

ScratchDir::~ScratchDir()
{
    if (Keep)
        return;
    MakeRemovable(Path);
    std::error_code ignored;
    // The form with an error code does not throw for a failed removal; an exception leaving a
    // destructor would end the program.
    fs::remove_all(Path, ignored);
}

bool ReachableByEveryone(const std::string& path)
{
    std::error_code error;
    // Links are resolved first, so that the walk below checks the directories really passed
    // through.
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error)
        return false;
    fs::path walked;
    // The walk starts at the root and grows by one part: for /tmp/x it checks /, /tmp and /tmp/x.
    // A part that does not exist makes the answer false.
    for (const fs::path& part : resolved) {
        walked /= part;
        struct stat status;
        if (stat(walked.c_str(), &status) != 0)
            return false;
        // Only the others' search bit counts, and only on directories; a plain file at the end
        // needs none.
        if (S_ISDIR(status.st_mode) && (status.st_mode & S_IXOTH) == 0)
            return false;
    }
    return true;
}

std::string BaseReachableByEveryone()
{
    std::error_code error;
    std::string candidates[] = {fs::temp_directory_path(error).string(), "/tmp", "/var/tmp",
                                "/dev/shm"};
    for (const std::string& candidate : candidates)
        if (!candidate.empty() && fs::is_directory(candidate, error) &&
            ReachableByEveryone(candidate))
            return candidate;
    return "";
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing hands over the buffered bytes. A failed open or write has already marked the
    // stream, so this one check finds those as well.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // In blocks: a character at a time costs more than the test that reads it, for the
    // large files of some tests, read thousands of times.
    std::string bytes;
    char block[65536];
    // The last piece is mostly short: read then fails, but gcount still tells its size. 70000
    // bytes come as 65536 and 4464, and the next round gets 0 and stops.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool WholeCrLfLines(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'))
            return false;
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'))
            return false;
    }
    // The loop has tied every line feed to a CR, so a final line feed is enough to show a final CR
    // LF.
    return text.empty() || text.back() == '\n';
}

std::string FirstLines(const std::string& text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t line = 0; line < count; ++line) {
        std::size_t lineFeed = text.find('\n', end);
        // A last line without a line feed is included too: two lines of "a\nb" are the whole text.
        if (lineFeed == std::string::npos)
            return text;
        end = lineFeed + 1;
    }
    return text.substr(0, end);
}

std::size_t LineCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        count += c == '\n';
    return count;
}

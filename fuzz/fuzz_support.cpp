// The fuzz targets' shared helpers: findings, memfd files, input files and parts, the run
// files in memory.
#include "fuzz_support.h"

#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <string>
#include <unistd.h>

void FuzzCheck(bool holds, const char* what, std::string_view detail)
{
    if (holds)
        return;
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what);
    std::fprintf(stderr, "  text (%zu bytes): \"", detail.size());
    for (unsigned char c : detail.substr(0, 600)) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02x", c);
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

PlatformFile MemoryFile(std::string_view bytes)
{
    int handle = memfd_create("lensmith-fuzz", MFD_CLOEXEC);
    FuzzCheck(handle >= 0, "memfd_create failed", "");
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t count = write(handle, bytes.data() + done, bytes.size() - done);
        FuzzCheck(count > 0, "cannot fill a memory file", "");
        done += static_cast<std::size_t>(count);
    }
    lseek(handle, 0, SEEK_SET);
    return PlatformFile{handle};
}

std::string FileContent(const PlatformFile& file)
{
    std::string content;
    char buffer[65536];
    ssize_t count;
    off_t offset = 0;
    while ((count = pread(file.Handle, buffer, sizeof buffer, offset)) > 0) {
        content.append(buffer, static_cast<std::size_t>(count));
        offset += count;
    }
    return content;
}

void PutFile(const std::string& name, std::string_view bytes)
{
    int handle = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FuzzCheck(handle >= 0, "cannot write an input file", name);
    FuzzCheck(write(handle, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
              "cannot write an input file", name);
    close(handle);
}

std::string_view NextPart(std::string_view& rest)
{
    std::size_t marker = rest.find("@@@");
    std::string_view part = rest.substr(0, marker);
    rest = marker == std::string_view::npos ? std::string_view() : rest.substr(marker + 3);
    return part;
}

RunInput SplitRunInput(std::string_view bytes)
{
    RunInput input;
    std::string_view switches = NextPart(bytes);
    input.Ls = NextPart(bytes);
    input.Areas = bytes;
    // A command line holds no NUL, so NUL separates switches as a line end does.
    while (!switches.empty() && input.Switches.size() < 9) {
        std::size_t end = switches.find_first_of(std::string_view("\n\0", 2));
        input.Switches.emplace_back(switches.substr(0, end));
        switches = end == std::string_view::npos ? std::string_view() : switches.substr(end + 1);
    }
    return input;
}

namespace {

std::string NameOf(const PlatformFile& file)
{
    return "/proc/self/fd/" + std::to_string(file.Handle);
}

// Replaces the whole content of the file, its position at the start.
void Refill(const PlatformFile& file, std::string_view bytes)
{
    int handle = static_cast<int>(file.Handle);
    FuzzCheck(ftruncate(handle, 0) == 0, "cannot empty a memory file", "");
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t count = pwrite(handle, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(done));
        FuzzCheck(count > 0, "cannot fill a memory file", "");
        done += static_cast<std::size_t>(count);
    }
    lseek(handle, 0, SEEK_SET);
}

} // namespace

MemoryRunFiles& RunFilesInMemory()
{
    static MemoryRunFiles files = [] {
        MemoryRunFiles made{MemoryFile(""), MemoryFile(""), MemoryFile(""), MemoryFile(""),
                            "", "", ""};
        made.LsName = NameOf(made.Ls);
        made.AreaName = NameOf(made.Areas);
        made.OutputName = NameOf(made.Output);
        return made;
    }();
    return files;
}

void StartMemoryRun(MemoryRunFiles& files, std::string_view ls, std::string_view areas)
{
    Refill(files.Ls, ls);
    Refill(files.Areas, areas);
    Refill(files.Output, "");
    Refill(files.Console, "");
    RedirectConsole(files.Console.Handle);
}

std::vector<std::string> MemoryRunArguments(const MemoryRunFiles& files,
                                            const std::vector<std::string>& switches,
                                            bool outputSecond)
{
    std::vector<std::string> arguments;
    if (outputSecond)
        arguments = {files.LsName, files.OutputName, files.AreaName};
    else
        arguments = {files.LsName, files.AreaName, files.OutputName};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    return arguments;
}

std::string EndMemoryRun(MemoryRunFiles& files)
{
    RedirectConsole(-1);
    return FileContent(files.Console);
}

std::string_view LastConsoleLine(std::string_view console)
{
    std::size_t before = console.size() >= 3 ? console.rfind("\r\n", console.size() - 3) : 0;
    return before == std::string_view::npos ? console : console.substr(before + 2);
}

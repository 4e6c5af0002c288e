// The fuzz targets' shared helpers: findings, files in memory, the parts of an input, the
// files of a run.
#include "fuzz_support.h"

#include "platform/console.h"
#include "platform/memory_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Serves the fuzz targets before and after a run. SplitRunInput cuts the fuzzer's bytes into
// switches, LS text and area text; StartMemoryRun puts the two texts into the process's one set of
// memory files and points the console at another; EndMemoryRun turns the console back and returns
// what it caught. A start must precede each run and the results must be taken before the next
// start, which overwrites them. FuzzCheck ends the process at the first broken property.
void FuzzCheck(bool holds, const char* what, std::string_view detail)
{
    if (holds)
        return;
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what);
    std::fprintf(stderr, "  text (%zu bytes): \"", detail.size());
    // Prints at most 600 bytes, though the size above counts them all; quotes and backslashes are
    // written in hex too, so the closing quote stays unmistakable.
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
    return OpenMemoryFile(bytes);
}

std::string FileContent(const PlatformFile& file)
{
    return std::string(MemoryFileBytes(file));
}

std::string_view NextPart(std::string_view& rest)
{
    std::size_t marker = rest.find("@@@");
    // Without a marker the count is npos, which takes all of rest: "a@@@b" gives "a" and leaves
    // "b", and the next call gives "b" and leaves nothing.
    std::string_view part = rest.substr(0, marker);
    rest = marker == std::string_view::npos ? std::string_view() : rest.substr(marker + 3);
    return part;
}

RunInput SplitRunInput(std::string_view bytes)
{
    RunInput input;
    std::string_view switches = NextPart(bytes);
    input.Ls = NextPart(bytes);
    // Only the first two markers split, so a later "@@@" stays in the area text. Ls and Areas are
    // views into the caller's bytes, which must outlive them; the switches are copied.
    input.Areas = bytes;
    // A command line holds no NUL, so NUL separates switches as a line end does.
    while (!switches.empty() && input.Switches.size() < 9) {
        // The explicit length 2 keeps the NUL in the set, where a plain literal would end before
        // it. Two separators in a row give an empty switch.
        std::size_t end = switches.find_first_of(std::string_view("\n\0", 2));
        input.Switches.emplace_back(switches.substr(0, end));
        switches = end == std::string_view::npos ? std::string_view() : switches.substr(end + 1);
    }
    return input;
}

MemoryRunFiles& RunFilesInMemory()
{
    static MemoryRunFiles files{.Console = MemoryFile("")};
    return files;
}

// Each run refills the same files, so that after the first the memory is there already.
void StartMemoryRun(MemoryRunFiles& files, std::string_view ls, std::string_view areas)
{
    FuzzCheck(PutMemoryFile(files.LsName, ls) && PutMemoryFile(files.AreaName, areas) &&
                  PutMemoryFile(files.OutputName, "") && CutFile(files.Console, 0) == 0,
              "cannot fill the memory files", "");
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

std::string MemoryFileContent(const std::string& name)
{
    const std::string* bytes = FindMemoryFile(name);
    return bytes == nullptr ? std::string() : *bytes;
}

std::string_view LastConsoleLine(std::string_view console)
{
    // Starting at size - 3 steps over the closing CR LF: in "ab\r\ncdef\r\n", 10 bytes, the search
    // from 7 finds the pair at 2, and the result is "cdef\r\n".
    std::size_t before = console.size() >= 3 ? console.rfind("\r\n", console.size() - 3) : 0;
    return before == std::string_view::npos ? console : console.substr(before + 2);
}

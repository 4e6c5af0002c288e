// What the fuzz targets share: a check that stops the fuzzer with a finding, and files made
// in memory from the fuzzer's bytes, over the platform layer that holds files in memory.
#pragma once

#include "platform/files.h"
#include "scratch_dir.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A broken property: prints what broke and the text involved, then aborts, which libFuzzer
// reports as a finding and keeps the input that caused it.
void FuzzCheck(bool holds, const char* what, std::string_view detail);

// A file without a name in memory that holds bytes, open for reading and writing at its start.
PlatformFile MemoryFile(std::string_view bytes);

// The whole content of an open file.
std::string FileContent(const PlatformFile& file);

// The text before the next "@@@" of rest, rest becoming what follows it (empty after the last).
std::string_view NextPart(std::string_view& rest);

// A whole run's input as the run targets take it: the switches (one a line, NUL ending one
// too, at most nine), the LS file and the area file, separated by "@@@".
struct RunInput {
    std::vector<std::string> Switches;
    std::string_view Ls;
    std::string_view Areas;
};
RunInput SplitRunInput(std::string_view bytes);

// The files of one run, held in memory by the fuzzing build's platform layer, which the run
// opens by name as it opens any other: no run makes a call to the system. The console is a
// file without a name.
struct MemoryRunFiles {
    std::string LsName = "demo.ls";
    std::string AreaName = "level.zdf";
    std::string OutputName = "out.cam";
    PlatformFile Console;
};

// The files of the process, made on the first call.
MemoryRunFiles& RunFilesInMemory();

// Fills the inputs, empties the output and the console, and points the console there.
void StartMemoryRun(MemoryRunFiles& files, std::string_view ls, std::string_view areas);

// The command line of a run over the files: the program's three names in the order its
// usage gives them, then the switches.
std::vector<std::string> MemoryRunArguments(const MemoryRunFiles& files,
                                            const std::vector<std::string>& switches,
                                            bool outputSecond);

// The console back on standard output, and what the run wrote there.
std::string EndMemoryRun(MemoryRunFiles& files);

// What the run left in the named file; empty when there is no such file.
std::string MemoryFileContent(const std::string& name);

// The last console line with its CR LF; a message holds no CR, the line reader ends lines
// there.
std::string_view LastConsoleLine(std::string_view console);

// Fuzz target for a whole run in process. The input is the switches (one a line), the LS
// file and the area file, separated by "@@@"; the files are held in memory. Every
// run must end with status 0, 1 or 205 and the console line that belongs to it last, and
// leave a CAM file of whole lines.
#include "app/lensmith_run.h"
#include "fuzz_support.h"
#include "program_texts.h"
#include "run_mutator.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunInput input = SplitRunInput(std::string_view(reinterpret_cast<const char*>(data), size));
    MemoryRunFiles& files = RunFilesInMemory();
    StartMemoryRun(files, input.Ls, input.Areas);
    int status = RunLensmith(MemoryRunArguments(files, input.Switches, true));
    std::string console = EndMemoryRun(files);

    FuzzCheck(console.starts_with(BannerLines()), "the console does not begin with the banner", console);
    FuzzCheck(console.ends_with("\r\n"), "the console ends inside a line", console);
    std::string_view last = LastConsoleLine(console);
    std::string progress = "Writing CAM file " + files.OutputName + " from LS file " +
                           files.LsName + " using data from " + files.AreaName + "...\r\n";
    switch (status) {
    case 0:
        FuzzCheck(last == progress, "a normal end with another last line", console);
        break;
    case 1:
        FuzzCheck(last.starts_with("Error: "), "status 1 without an error line last", console);
        break;
    case 205:
        FuzzCheck(last == "Runtime error 205 at Real arithmetic.\r\n",
                  "status 205 without its diagnostic line last", console);
        break;
    default:
        FuzzCheck(false, "a run ended with an unexpected status", console);
    }
    std::string cam = MemoryFileContent(files.OutputName);
    FuzzCheck(WholeCrLfLines(cam), "the CAM file is not made of whole lines", cam);
    if (status == 0)
        FuzzCheck(cam.starts_with("# created by Lensmith - "), "a normal end without a header",
                  cam);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed)
{
    return MutateRunInput(data, size, maxSize, seed);
}

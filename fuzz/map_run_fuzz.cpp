// Fuzz target for a whole lensmap run in process: the model, the checks and the picture, the
// SVG or the page. The first byte chooses the picture (odd: the page); the rest is split like
// the whole-run target's input, the files held in memory, the picture too.
// Every run must end with status 0, 1 or 205 and its console line last; a complete run
// leaves a whole picture in which no input text opens or closes an element, and any other
// leaves none.
#include "fuzz_support.h"
#include "map/map_run.h"
#include "map/page/page_writer.h"
#include "map/svg/svg_writer.h"
#include "platform/memory_files.h"
#include "program_texts.h"
#include "run_mutator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::size_t Count(std::string_view text, std::string_view word)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + 1))
        ++count;
    return count;
}

void CheckPicture(const std::string& picture, bool page)
{
    if (page) {
        FuzzCheck(picture.starts_with(PageFileMarker), "a page without its marker", picture);
        FuzzCheck(picture.ends_with("</script>\n</body>\n</html>\n"), "a page cut short", picture);
        // The data element and the script: an input that closed one would open the page to it.
        FuzzCheck(Count(picture, "</script") == 2 && Count(picture, "<script") == 2,
                  "an input text opened or closed a script element", picture);
    } else {
        FuzzCheck(picture.starts_with(SvgFileMarker), "an SVG picture without its marker", picture);
        FuzzCheck(picture.ends_with("</svg>\n"), "an SVG picture cut short", picture);
        FuzzCheck(Count(picture, "<svg") == 1 && Count(picture, "</svg") == 1 &&
                      Count(picture, "<script") == 0 && Count(picture, "-->") == 1 &&
                      Count(picture, "]]>") == 0,
                  "an input text opened or closed an element of the SVG picture", picture);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    bool page = (data[0] & 1) != 0;
    RunInput input =
        SplitRunInput(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    MemoryRunFiles& files = RunFilesInMemory();
    std::string picture = page ? "map.html" : "map.svg";
    RemoveFile(picture);
    StartMemoryRun(files, input.Ls, input.Areas);
    std::vector<std::string> arguments = {files.LsName, files.AreaName, picture};
    arguments.insert(arguments.end(), input.Switches.begin(), input.Switches.end());
    int status = RunLensmap(arguments);
    std::string console = EndMemoryRun(files);

    FuzzCheck(console.starts_with("Lensmap v. "), "the console does not begin with the banner",
              console);
    FuzzCheck(console.ends_with("\r\n"), "the console ends inside a line", console);
    std::string_view last = LastConsoleLine(console);
    switch (status) {
    case 0:
        FuzzCheck(last.starts_with("Map written: ") || last.starts_with("Check: "),
                  "a normal end with another last line", console);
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
    const std::string* drawn = FindMemoryFile(picture);
    if (status == 0) {
        FuzzCheck(drawn != nullptr, "a complete run left no picture", console);
        CheckPicture(*drawn, page);
    } else {
        FuzzCheck(!drawn, "a run that failed left a picture", console);
    }
    return 0;
}

// The first byte now and then, else the run's input, as the run targets change it.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed)
{
    if (size < 1 || maxSize < 1)
        return LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 16 == 0) {
        data[0] ^= 1;
        return size;
    }
    return 1 + MutateRunInput(data + 1, size - 1, maxSize - 1, seed);
}

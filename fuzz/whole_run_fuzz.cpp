// Fuzz target for a whole run in process. The input is the switches (one a line), the LS
// file and the area file, separated by "@@@". The files go into a private scratch directory
// and the console into a file there. Every run must end with status 0, 1 or 205 and the
// console line that belongs to it last, and leave a CAM file of whole lines.
#include "app/lensmith_run.h"
#include "fuzz_support.h"
#include "platform/console.h"
#include "program_texts.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A private scratch directory for the files, with the console in a file there.
struct Place {
    ScratchDir Scratch;
    int Console = -1;
    Place()
    {
        Console = open((Scratch / "console").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        FuzzCheck(Console >= 0, "cannot open the console file", "");
    }
    ~Place() { close(Console); }
};

// The last console line with its CR LF; a message holds no CR, the line reader ends lines
// there.
std::string_view LastLine(std::string_view console)
{
    std::size_t before = console.size() >= 3 ? console.rfind("\r\n", console.size() - 3) : 0;
    return before == std::string_view::npos ? console : console.substr(before + 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Place place;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view switches = NextPart(rest);
    std::string_view ls = NextPart(rest);
    std::string_view areas = rest;

    std::string lsName = place.Scratch / "demo.ls";
    std::string camName = place.Scratch / "out.cam";
    std::string areaName = place.Scratch / "level.zdf";
    PutFile(lsName, ls);
    PutFile(areaName, areas);
    unlink(camName.c_str());
    std::vector<std::string> arguments = {lsName, camName, areaName};
    // A command line holds no NUL, so NUL separates switches as a line end does.
    while (!switches.empty() && arguments.size() < 12) {
        std::size_t end = switches.find_first_of(std::string_view("\n\0", 2));
        arguments.emplace_back(switches.substr(0, end));
        switches = end == std::string_view::npos ? std::string_view() : switches.substr(end + 1);
    }

    ftruncate(place.Console, 0);
    lseek(place.Console, 0, SEEK_SET);
    RedirectConsole(place.Console);
    int status = RunLensmith(arguments);
    RedirectConsole(-1);
    std::string console = FileContent(PlatformFile{place.Console});

    FuzzCheck(console.starts_with(BannerLines()), "the console does not begin with the banner", console);
    FuzzCheck(console.ends_with("\r\n"), "the console ends inside a line", console);
    std::string_view last = LastLine(console);
    std::string progress = "Writing CAM file " + camName + " from LS file " + lsName +
                           " using data from " + areaName + "...\r\n";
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
    std::string cam;
    int camHandle = open(camName.c_str(), O_RDONLY | O_CLOEXEC);
    FuzzCheck(camHandle >= 0, "the run left no CAM file", console);
    cam = FileContent(PlatformFile{camHandle});
    close(camHandle);
    FuzzCheck(WholeCrLfLines(cam), "the CAM file is not made of whole lines", cam);
    if (status == 0)
        FuzzCheck(cam.starts_with("# created by Lensmith - "), "a normal end without a header",
                  cam);
    return 0;
}

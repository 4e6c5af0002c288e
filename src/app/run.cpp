// The run sequence: banner, the tests of the file names, opening the files, the switches,
// the area file, the demo, and closing; and how each way of ending gives its exit status.
#include "app/run.h"

#include "app/banner.h"
#include "app/console_line.h"
#include "app/failure.h"
#include "app/run_files.h"
#include "areas/area_reader.h"
#include "demo/ls_reader.h"
#include "platform/console.h"
#include "platform/files.h"

#include <new>

namespace {

void CreateCamFile(Run& run)
{
    PlatformFile cam;
    int code = CreateEmpty(run.CamName, cam);
    if (code != 0)
        AbortRun(code, run.CamName.empty() ? std::string("creating a CAM file of no name")
                                           : "creating CAM file " + run.CamName);
    StartCamWriter(run.Cam, cam, "writing CAM file " + run.CamName);
}

// The LS file, the CAM file and the area file, in this order.
void CloseRunFiles(Run& run)
{
    CloseRunFile(run.Ls.File, "LS file " + run.LsName);
    FlushCam(run.Cam);
    CloseRunFile(run.Cam.File, "CAM file " + run.CamName);
    CloseRunFile(run.AreaLines.File, "area file " + run.AreaName);
}

// An AbortRun: pending CAM lines go to the system as far as they can, the diagnostic line is
// written if the console still takes it, and the files are let go unclosed. Nothing here
// needs memory, which may be what the run failed for.
int EndAborted(Run& run, int status, std::string_view line)
{
    FlushCamQuietly(run.Cam);
    // A console line that a failed write cut short is ended first, so that this one stands
    // alone.
    bool consoleTakes = !ConsoleMidLine() || WriteConsole("\r\n", 2) == 0;
    if (consoleTakes && WriteConsole(line.data(), line.size()) == 0)
        WriteConsole("\r\n", 2);
    DropFile(run.Ls.File);
    DropFile(run.Cam.File);
    DropFile(run.AreaLines.File);
    return status;
}

// Steps that end the run before the files are open answer their status here.
int RunSequence(Run& run, std::span<const std::string> arguments)
{
    WriteBanner();
    if (arguments.size() < 3) {
        WriteUsage();
        return StatusUsage;
    }
    run.LsName = arguments[0];
    run.CamName = arguments[1];
    run.AreaName = arguments[2];
    if (!InputsExist(run))
        return StatusMissingInput;
    // Creating the CAM file would empty an input before it is read.
    if (NamesAnInput(run, run.CamName)) {
        WriteConsoleLine("Error: CAM file is one of the input files");
        return StatusDataError;
    }
    // Swapping the last two names would otherwise empty the hand-written area file.
    if (IsForeignFile(run.CamName, CamFileMarker)) {
        WriteConsoleLine("Error: CAM file " + run.CamName +
                         " exists and was not written by Lensmith");
        return StatusDataError;
    }

    OpenInputFiles(run);
    CreateCamFile(run);
    try {
        ReadRunSettings(run.Settings, arguments);
        WriteConsoleLine("Writing CAM file " + run.CamName + " from LS file " + run.LsName +
                         " using data from " + run.AreaName + "...");
        ReadAreaFile(run.AreaLines, run.Areas);
        ReadDemo(run);
    } catch (const RunEnd& end) {
        if (!end.DataError)
            throw;
        WriteConsoleLine(end.Line);
        CloseRunFiles(run);
        return end.Status;
    }
    CloseRunFiles(run);
    return 0;
}

} // namespace

int RunLensmith(std::span<const std::string> arguments)
{
    Run run;
    int status = 0;
    // The areas go first when the run fails: memory may be what it failed for.
    try {
        status = RunSequence(run, arguments);
    } catch (const RunEnd& end) {
        ReleaseAreaList(run.Areas);
        status = EndAborted(run, end.Status, end.Line);
    } catch (const std::bad_alloc&) {
        // Memory for a text or a buffer ends the run as memory for an area record does; this
        // line needs none of its own.
        ReleaseAreaList(run.Areas);
        status = EndAborted(run, CodeOutOfMemory, "Runtime error 203 at allocating memory.");
    }
    ReleaseAreaList(run.Areas);
    return status;
}

// lensmith's run: the run skeleton with the CAM file created once the inputs are open and
// emptied once the switches are read, then the area file and the demo.
#include "app/lensmith_run.h"

#include "areas/area_reader.h"
#include "platform/files.h"
#include "run/block_loop.h"
#include "run/run.h"
#include "run/run_files.h"
#include "run/run_skeleton.h"

namespace {

const char* const UsageLines[] = {
    "USAGE: LENSMITH <infile.ls> <camfile.cam> <datafile.zdf> [switches]",
    "",
    "infile.ls    - the decompiled demo file",
    "camfile.cam  - the output camera instructions file for ReMaic",
    "datafile.zdf - the area definition file for the level in the demo",
    "",
    "Switches:",
};

const ProgramTexts LensmithTexts = {
    "Lensmith", " for ReMaic", UsageLines, 2, 1, "CAM file", CamFileMarker, "Writing CAM file",
};

std::string CreatingText(const Run& run)
{
    return run.OutputName.empty() ? std::string("creating a CAM file of no name")
                                  : "creating CAM file " + run.OutputName;
}

// The CAM file is opened and locked where it is created, but emptied only once the switches
// are read (EmptyCamFile), so that a mistyped switch leaves a CAM file of an earlier run, or
// one edited by hand since, as it was.
void CreateCamFile(Run& run)
{
    // Formed first: memory that runs out after the file is created would leave it open and
    // locked.
    std::string location = "writing CAM file " + run.OutputName;
    PlatformFile cam;
    OpenRunOutput(LensmithTexts, run.OutputName, cam, CreatingText(run));
    StartCamFileSink(run.Cam, cam, std::move(location));
}

void EmptyCamFile(Run& run)
{
    EmptyRunOutput(LensmithTexts, run.OutputName, run.Cam.Text.File, CreatingText(run));
}

int LensmithSequence(Run& run, std::span<const std::string> arguments)
{
    int status = 0;
    if (!BeginRun(run, LensmithTexts, arguments, status))
        return status;
    CreateCamFile(run);
    return ReadInputs(run, LensmithTexts, arguments, [&] {
        EmptyCamFile(run);
        ReadAreaFile(run.AreaReader, run.Areas);
        ReadDemo(run);
    });
}

} // namespace

int RunLensmith(std::span<const std::string> arguments)
{
    Run run;
    return GuardRun(run, [&] { return LensmithSequence(run, arguments); });
}

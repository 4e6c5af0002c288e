// lensmith's run: the run skeleton with the CAM file created once the inputs are open and
// emptied once the switches are read, then the area file and the demo.
#include "app/lensmith_run.h"

#include "areas/area_reader.h"
#include "run/banner.h"
#include "run/block_loop.h"
#include "run/run.h"
#include "run/run_files.h"
#include "run/run_skeleton.h"

namespace {

int LensmithSequence(Run& run, std::span<const std::string> arguments)
{
    int status = 0;
    if (!BeginRun(run, LensmithTexts, arguments, status))
        return status;
    CreateCamFile(run, LensmithTexts);
    return ReadInputs(run, LensmithTexts, arguments, [&] {
        EmptyCamFile(run, LensmithTexts);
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

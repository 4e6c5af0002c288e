// The lensmap run: lensmith's run skeleton and its own steps for the area file and the demo,
// then the checks and the SVG file. The SVG file is created only once everything has been
// read, so a failed run leaves no picture.
#include "map/map_run.h"

#include "app/block_loop.h"
#include "app/console_line.h"
#include "app/run_skeleton.h"
#include "areas/area_reader.h"
#include "map/map_areas.h"
#include "map/map_checks.h"
#include "map/map_colours.h"
#include "map/map_demo.h"
#include "map/map_summary.h"
#include "map/svg_writer.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

const char* const UsageLines[] = {
    "USAGE: LENSMAP <infile.ls> <datafile.zdf> <mapfile.svg> [switches]",
    "",
    "infile.ls    - the decompiled demo file",
    "datafile.zdf - the area definition file for the level in the demo",
    "mapfile.svg  - the picture to write: areas, cameras, path and cuts",
    "",
    "Switches, as for LENSMITH; the picture shows the camera it would write:",
};

const ProgramTexts LensmapTexts = {
    "Lensmap", " - the map of a Lensmith run", UsageLines, 1, 2, "SVG file", SvgFileMarker,
    "Drawing map",
};

void WriteSvgFile(const std::string& name, const std::string& text)
{
    PlatformFile file;
    int code = CreateEmpty(name, file);
    if (code == CodeFileLocked)
        throw RunEnd{true, StatusDataError,
                     "Error: SVG file " + name + " is being written by another run"};
    if (code != 0)
        AbortRun(code, "creating SVG file " + name);
    std::size_t written = 0;
    code = WriteAll(file, text.data(), text.size(), written);
    if (code != 0) {
        DropFile(file);
        AbortRun(code, "writing SVG file " + name);
    }
    code = CloseFile(file);
    if (code != 0)
        AbortRun(code, "closing SVG file " + name);
}

std::string SwitchText(std::span<const std::string> arguments)
{
    std::string text;
    for (std::size_t i = FirstSwitch; i < arguments.size(); ++i) {
        if (!text.empty())
            text += ' ';
        text += arguments[i];
    }
    return text.empty() ? "none" : text;
}

// The reading steps, inside the skeleton's guard for data errors.
void ReadForMap(Run& run, MapModel& map, std::span<const std::string> arguments)
{
    ReadAreaFile(run.AreaReader, run.Areas, &map.StayLines);
    CollectAreas(map, run.Areas);
    map.SwitchText = SwitchText(arguments);
    map.FocusText = run.Settings.FocusText;
    map.DefaultView = run.Settings.DefaultView;
    ReadDemoForMap(run, map);
}

int MapSequence(Run& run, MapModel& map, std::span<const std::string> arguments)
{
    int status = 0;
    if (!BeginRun(run, LensmapTexts, arguments, status))
        return status;
    map.LsName = run.LsName;
    map.AreaName = run.AreaName;
    map.SvgName = run.OutputName;
    StartCamWriterInMemory(run.Cam, map.BlockCamLines);
    status = ReadInputs(run, LensmapTexts, arguments, [&] { ReadForMap(run, map, arguments); });
    if (status != 0)
        return status;

    ChooseCameraColours(map);
    CheckAreas(map);
    // Drawing a long demo takes a while: a stop request that came meanwhile leaves no picture.
    if (int request = StopRequested())
        StopRun(request);
    WriteSvgFile(map.SvgName, DrawMap(map));
    WriteConsoleLine("Map written: " + SummaryText(map));
    for (const std::string& check : map.Checks)
        WriteConsoleLine("Check: " + check);
    return 0;
}

} // namespace

int RunLensmap(std::span<const std::string> arguments)
{
    Run run;
    MapModel map;
    return GuardRun(run, [&] { return MapSequence(run, map, arguments); });
}

// The lensmap run sequence: banner, the tests of the file names, then the switches, the area
// file and the demo, read by lensmith's own steps, then the checks and the SVG file. The SVG
// file is created only once everything has been read, so a failed run leaves no picture.
#include "map/map_run.h"

#include "app/banner.h"
#include "app/console_line.h"
#include "app/failure.h"
#include "app/run.h"
#include "app/run_files.h"
#include "areas/area_reader.h"
#include "lensmith_version.h"
#include "map/map_areas.h"
#include "map/map_checks.h"
#include "map/map_colours.h"
#include "map/map_demo.h"
#include "map/map_summary.h"
#include "map/svg_writer.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

void WriteMapBanner()
{
    WriteConsoleLine(std::string("Lensmap v. ") + LensmithVersion + " - the map of a Lensmith run");
    WriteConsoleLine("by the Lensmith authors");
    WriteConsoleLine("");
}

void WriteMapUsage()
{
    static const char* const Lines[] = {
        "USAGE: LENSMAP <infile.ls> <datafile.zdf> <mapfile.svg> [switches]",
        "",
        "infile.ls    - the decompiled demo file",
        "datafile.zdf - the area definition file for the level in the demo",
        "mapfile.svg  - the picture to write: areas, cameras, path and cuts",
        "",
        "Switches, as for LENSMITH; the picture shows the camera it would write:",
    };
    for (const char* line : Lines)
        WriteConsoleLine(line);
    WriteSwitchUsage();
}

void CloseInputs(Run& run)
{
    CloseRunFile(run.Ls.File, "LS file " + run.LsName);
    CloseRunFile(run.AreaLines.File, "area file " + run.AreaName);
}

void WriteSvgFile(const std::string& name, const std::string& text)
{
    PlatformFile file;
    int code = CreateEmpty(name, file);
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
    for (std::size_t i = 3; i < arguments.size(); ++i) {
        if (!text.empty())
            text += ' ';
        text += arguments[i];
    }
    return text.empty() ? "none" : text;
}

// The steps between opening the inputs and closing them; a data error ends them.
void ReadInputs(Run& run, MapModel& map, std::span<const std::string> arguments)
{
    ReadRunSettings(run.Settings, arguments);
    WriteConsoleLine("Drawing map " + map.SvgName + " from LS file " + run.LsName +
                     " using data from " + run.AreaName + "...");
    ReadAreaFile(run.AreaLines, run.Areas, &map.StayLines);
    CollectAreas(map, run.Areas);
    map.SwitchText = SwitchText(arguments);
    map.FocusText = run.Settings.FocusText;
    map.DefaultView = run.Settings.DefaultView;
    ReadDemoForMap(run, map);
}

int MapSequence(Run& run, MapModel& map, std::span<const std::string> arguments)
{
    WriteMapBanner();
    if (arguments.size() < 3) {
        WriteMapUsage();
        return StatusUsage;
    }
    run.LsName = map.LsName = arguments[0];
    run.AreaName = map.AreaName = arguments[1];
    map.SvgName = arguments[2];
    if (!InputsExist(run))
        return StatusMissingInput;
    if (NamesAnInput(run, map.SvgName)) {
        WriteConsoleLine("Error: SVG file is one of the input files");
        return StatusDataError;
    }
    if (IsForeignFile(map.SvgName, SvgFileMarker)) {
        WriteConsoleLine("Error: SVG file " + map.SvgName +
                         " exists and was not written by Lensmap");
        return StatusDataError;
    }

    OpenInputFiles(run);
    try {
        ReadInputs(run, map, arguments);
    } catch (const RunEnd& end) {
        if (!end.DataError)
            throw;
        WriteConsoleLine(end.Line);
        CloseInputs(run);
        return end.Status;
    }
    CloseInputs(run);

    ChooseCameraColours(map);
    CheckAreas(map);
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
    int status = 0;
    try {
        status = MapSequence(run, map, arguments);
    } catch (const RunEnd& end) {
        std::string line = end.Line + "\r\n";
        WriteConsole(line.data(), line.size());
        DropFile(run.Ls.File);
        DropFile(run.AreaLines.File);
        status = end.Status;
    }
    ReleaseAreaList(run.Areas);
    return status;
}

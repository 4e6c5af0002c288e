// The lensmap run: lensmith's run skeleton and its own steps for the area file and the demo,
// then the checks and the picture, the SVG or the page. The picture is created only once
// everything has been read and is written in one piece, and a write that fails takes it back,
// so a failed run leaves no picture, torn or whole.
#include "map/map_run.h"

#include "areas/area_reader.h"
#include "map/model/map_areas.h"
#include "map/model/map_checks.h"
#include "map/model/map_colours.h"
#include "map/model/map_demo.h"
#include "map/model/map_summary.h"
#include "map/map_record.h"
#include "map/model/page_shots.h"
#include "map/page/page_writer.h"
#include "map/page/run_record.h"
#include "map/page/studio_writer.h"
#include "map/svg/svg_writer.h"
#include "platform/files.h"
#include "platform/process.h"
#include "run/block_loop.h"
#include "run/console_line.h"
#include "run/run_files.h"
#include "run/run_skeleton.h"

namespace {

const char* const UsageLines[] = {
    "USAGE: LENSMAP <infile.ls> <datafile.zdf> <mapfile.svg> [switches]",
    "",
    "infile.ls    - the decompiled demo file",
    "datafile.zdf - the area definition file for the level in the demo",
    "mapfile.svg  - the picture to write: areas, cameras, path and cuts",
    "               (a name ending in .html or .htm: a page that plays the film;",
    "               ending in studio.html: the studio, to edit the area file)",
    "",
    "Switches, as for LENSMITH; the picture shows the camera it would write:",
};

const ProgramTexts SvgTexts = {
    "Lensmap", " - the map of a Lensmith run", UsageLines, 1, 2, "SVG file", SvgFileMarker,
    "Drawing map",
};

const ProgramTexts PageTexts = {
    "Lensmap", " - the map of a Lensmith run", UsageLines, 1, 2, "HTML file", PageFileMarker,
    "Drawing map",
};

// A picture named like a page is the page; any other, the SVG.
const ProgramTexts& TextsFor(std::span<const std::string> arguments)
{
    bool page = arguments.size() > SvgTexts.OutputArgument &&
                IsPageName(arguments[SvgTexts.OutputArgument]);
    return page ? PageTexts : SvgTexts;
}

// A picture that did not reach the system whole is taken back, so that no torn picture is
// left and the next run takes the file: removed when this run made it, else emptied (still
// open, or opened again once closing it failed). Devices and pipes keep what they took.
void TakeBackPicture(const std::string& name, PlatformFile& file, bool created)
{
    if (created) {
        DropFile(file);
        RemoveFile(name);
        return;
    }
    if (file.Handle == -1 && CreateEmpty(name, file) != 0)
        return;
    CutFile(file, 0);
    DropFile(file);
}

} // namespace

void WritePictureFile(const ProgramTexts& texts, const std::string& name, const std::string& text)
{
    std::string what = std::string(texts.OutputKind) + " " + name;
    std::string writing = "writing " + what;
    std::string closing = "closing " + what;
    PlatformFile file;
    bool created = false;
    int code = CreateEmpty(name, file, &created);
    if (code == CodeFileLocked)
        FailLockedOutput(texts, name);
    if (code != 0)
        AbortRun(code, "creating " + what);
    std::size_t written = 0;
    code = WriteAll(file, text.data(), text.size(), written);
    if (code != 0) {
        TakeBackPicture(name, file, created);
        AbortRun(code, writing);
    }
    code = CloseFile(file);
    if (code != 0) {
        TakeBackPicture(name, file, created);
        AbortRun(code, closing);
    }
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

namespace {

// The reading steps, inside the skeleton's guard for data errors.
void ReadForMap(Run& run, MapModel& map, std::span<const std::string> arguments)
{
    ReadAreaFile(run.AreaReader, run.Areas, &map.StayLines);
    CollectAreas(map, run.Areas);
    map.SwitchText = SwitchText(arguments);
    map.FocusText = run.Settings.FocusText;
    map.DefaultView = run.Settings.DefaultView;
    map.ChaseCamera = run.Settings.UseChaseCam;
    ReadDemoForMap(run, map);
}

int MapSequence(Run& run, MapModel& map, std::span<const std::string> arguments)
{
    const ProgramTexts& texts = TextsFor(arguments);
    int status = 0;
    if (!BeginRun(run, texts, arguments, status))
        return status;
    map.LsName = run.LsName;
    map.AreaName = run.AreaName;
    map.PictureName = run.OutputName;
    StartCamEventList(run.Cam, map.BlockEvents);
    status = ReadInputs(run, texts, arguments, [&] { ReadForMap(run, map, arguments); });
    if (status != 0)
        return status;

    KeepCutsThatChange(map);
    ChooseCameraColours(map);
    CheckMap(map);
    // Drawing a long demo takes a while: a stop request that came meanwhile leaves no picture.
    if (int request = StopRequested())
        StopRun(request);
    std::vector<std::string> checks = map.Checks;
    if (IsPageName(map.PictureName)) {
        PagePlan plan = PlanPage(map);
        WritePictureFile(texts, map.PictureName,
                         IsStudioName(map.PictureName) ? DrawStudio(map, plan) : DrawPage(map, plan));
        for (const ShotCheck& check : plan.ShotChecks)
            checks.push_back(check.Text);
    } else {
        WritePictureFile(texts, map.PictureName, DrawMap(map));
    }
    WriteConsoleLine("Map written: " + SummaryText(map));
    for (const std::string& check : checks)
        WriteConsoleLine("Check: " + check);
    return EndOfNormalRun();
}

} // namespace

int RunLensmap(std::span<const std::string> arguments)
{
    if (arguments.size() > SvgTexts.OutputArgument &&
        IsRunRecordName(arguments[SvgTexts.OutputArgument]))
        return RunForRecord(arguments);
    Run run;
    MapModel map;
    return GuardRun(run, [&] { return MapSequence(run, map, arguments); });
}

// The lensmap run: lensmith's run skeleton and its own steps for the area file and the demo,
// then the checks and the picture, the SVG or the page. The picture is opened and locked
// where lensmith opens its CAM file, and written in one piece once everything has been read
// and drawn; a run that ends before takes it back, so a failed run leaves no picture, torn or
// whole.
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

#include <algorithm>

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

// How much of the picture goes to the system in one write: a few milliseconds of a disk's
// time, between which a stop request is heard.
constexpr std::size_t PictureWritePiece = 1 << 20;

std::string WhatPicture(const ProgramTexts& texts, const std::string& name)
{
    return std::string(texts.OutputKind) + " " + name;
}

// Opened and locked where lensmith opens its CAM file, so that no other run of either program
// takes the name while this one reads, and tested through the open file; emptied only when
// the picture is written, so that a run that ends before leaves a picture that was there as
// it was.
void OpenPicture(Run& run, const ProgramTexts& texts)
{
    std::string creating = "creating " + WhatPicture(texts, run.OutputName);
    OpenRunOutput(texts, run.OutputName, run.Picture.File, creating, &run.Picture.Created);
}

// A close that failed has let the file go, and its lock with it: the picture is taken back by
// its name, removed when this run made it, else opened again and emptied.
void TakeBackClosedPicture(HeldPicture& picture, const std::string& name)
{
    if (!picture.Created.empty()) {
        RemoveFile(picture.Created);
    } else if (CreateEmpty(name, picture.File) == 0) {
        DropFile(picture.File);
    }
    picture.Created.clear();
    picture.Started = false;
}

// The picture in one piece: emptied once it is known to be none to keep, written, and closed
// once a last question has found no stop request. A failure or a stop on the way ends the
// run, which takes the picture back (TakeBackPicture).
void WriteHeldPicture(HeldPicture& picture, const ProgramTexts& texts, const std::string& name,
                      const std::string& text)
{
    std::string what = WhatPicture(texts, name);
    std::string creating = "creating " + what;
    std::string writing = "writing " + what;
    std::string closing = "closing " + what;
    EmptyRunOutput(texts, name, picture.File, creating);
    picture.Started = true;
    for (std::size_t at = 0; at < text.size(); at += PictureWritePiece) {
        std::size_t size = std::min(PictureWritePiece, text.size() - at);
        std::size_t written = 0;
        if (int code = WriteAll(picture.File, text.data() + at, size, written))
            AbortRun(code, writing);
        if (int request = StopRequested())
            StopRun(request);
    }
    if (int request = LastStopCheck())
        StopRun(request);
    if (int code = CloseFile(picture.File)) {
        TakeBackClosedPicture(picture, name);
        AbortRun(code, closing);
    }
    picture.Created.clear();
    picture.Started = false;
}

void WritePicture(Run& run, const ProgramTexts& texts, const std::string& text)
{
    WriteHeldPicture(run.Picture, texts, run.OutputName, text);
}

} // namespace

void WritePictureFile(const ProgramTexts& texts, const std::string& name, const std::string& text)
{
    HeldPicture picture;
    OpenRunOutput(texts, name, picture.File, "creating " + WhatPicture(texts, name),
                  &picture.Created);
    try {
        WriteHeldPicture(picture, texts, name, text);
    } catch (...) {
        TakeBackPicture(picture);
        throw;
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
    OpenPicture(run, texts);
    StartCamEventList(run.Cam, map.BlockEvents);
    status = ReadInputs(run, texts, arguments, [&] { ReadForMap(run, map, arguments); });
    if (status != 0)
        return status;

    KeepCutsThatChange(map);
    ChooseCameraColours(map);
    CheckMap(map);
    std::vector<std::string> checks = map.Checks;
    std::string picture;
    if (IsPageName(map.PictureName)) {
        PagePlan plan = PlanPage(map);
        picture = IsStudioName(map.PictureName) ? DrawStudio(map, plan) : DrawPage(map, plan);
        for (const ShotCheck& check : plan.ShotChecks)
            checks.push_back(check.Text);
    } else {
        picture = DrawMap(map);
    }
    WritePicture(run, texts, picture);
    // The picture is whole and closed; a request from here on ends the process as the signal
    // does (LastStopCheck), so that a Stopped line always means that no picture was written.
    WriteConsoleLine("Map written: " + SummaryText(map));
    for (const std::string& check : checks)
        WriteConsoleLine("Check: " + check);
    return 0;
}

} // namespace

namespace {

struct MapRecords {
    Run Lensmith; // the run as lensmith has it
    MapModel Map;
};

bool NamesRecord(std::span<const std::string> arguments)
{
    return arguments.size() > SvgTexts.OutputArgument &&
           IsRunRecordName(arguments[SvgTexts.OutputArgument]);
}

int RunWith(MapRecords& records, std::span<const std::string> arguments)
{
    Run& run = records.Lensmith;
    return GuardRun(run, [&] { return MapSequence(run, records.Map, arguments); });
}

} // namespace

int RunLensmap(std::span<const std::string> arguments)
{
    if (NamesRecord(arguments))
        return RunForRecord(arguments);
    MapRecords records;
    return RunWith(records, arguments);
}

int RunLensmapProgram(std::span<const std::string> arguments)
{
    if (NamesRecord(arguments))
        return RunForRecord(arguments, LeaveRecords);
    // Held here to the end, so that no tool takes them for lost.
    static MapRecords* Left = new MapRecords;
    return RunWith(*Left, arguments);
}

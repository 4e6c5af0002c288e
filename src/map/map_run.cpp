// The lensmap run: lensmith's run skeleton and its own steps for the area file and the demo,
// then the checks and the picture, the SVG or the page. The picture is opened and locked
// where lensmith opens its CAM file, emptied once everything has been read and checked, and
// written as it is drawn; a run that ends before it is whole takes it back, so a failed run
// leaves no picture, torn or whole.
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

std::string WhatPicture(const ProgramTexts& texts, const std::string& name)
{
    return std::string(texts.OutputKind) + " " + name;
}

// Opened and locked where lensmith opens its CAM file, so that no other run of either program
// takes the name while this one reads, and tested through the open file; emptied only when
// the picture is drawn, so that a run that ends before leaves a picture that was there as it
// was.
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

// Emptied once it is known to be none to keep, and from then on taken back by a run that
// ends before it is whole (TakeBackPicture); the drawing goes straight into it.
PictureOut StartPicture(HeldPicture& picture, const ProgramTexts& texts, const std::string& name)
{
    EmptyRunOutput(texts, name, picture.File, "creating " + WhatPicture(texts, name));
    picture.Started = true;
    PictureOut out;
    out.File = &picture.File;
    out.Writing = "writing " + WhatPicture(texts, name);
    return out;
}

// The rest written, and the picture closed once a last question has found no stop request.
// A failure or a stop on the way ends the run, which takes the picture back.
void FinishPicture(HeldPicture& picture, PictureOut& out, const ProgramTexts& texts,
                   const std::string& name)
{
    std::string closing = "closing " + WhatPicture(texts, name);
    EndPicture(out);
    if (int request = LastStopCheck())
        StopRun(request);
    if (int code = CloseFile(picture.File)) {
        TakeBackClosedPicture(picture, name);
        AbortRun(code, closing);
    }
    picture.Created.clear();
    picture.Started = false;
}

} // namespace

void WritePictureFile(const ProgramTexts& texts, const std::string& name,
                      const std::function<void(PictureOut&)>& draw)
{
    HeldPicture picture;
    OpenRunOutput(texts, name, picture.File, "creating " + WhatPicture(texts, name),
                  &picture.Created);
    try {
        PictureOut out = StartPicture(picture, texts, name);
        draw(out);
        FinishPicture(picture, out, texts, name);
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
    if (IsPageName(map.PictureName)) {
        PagePlan plan = PlanPage(map);
        for (const ShotCheck& check : plan.ShotChecks)
            checks.push_back(check.Text);
        PictureOut out = StartPicture(run.Picture, texts, run.OutputName);
        if (IsStudioName(map.PictureName))
            DrawStudio(map, plan, out);
        else
            DrawPage(map, plan, out);
        FinishPicture(run.Picture, out, texts, run.OutputName);
    } else {
        PictureOut out = StartPicture(run.Picture, texts, run.OutputName);
        DrawMap(map, out);
        FinishPicture(run.Picture, out, texts, run.OutputName);
    }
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

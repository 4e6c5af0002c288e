// The record run: lensmith's run skeleton with lensmith's texts and CAM file, the camera's
// events going to the CAM file and to lensmap's model at once, the area file's rows recorded
// by its reader, then the record.
#include "map/map_record.h"

#include "areas/area_reader.h"
#include "base/failure.h"
#include "base/stop_request.h"
#include "map/map_run.h"
#include "map/model/map_areas.h"
#include "map/model/map_checks.h"
#include "map/model/map_colours.h"
#include "map/model/map_demo.h"
#include "map/page/page_data.h"
#include "map/page/record_places.h"
#include "map/page/run_record.h"
#include "run/banner.h"
#include "run/run_files.h"
#include "run/run_skeleton.h"

#include <vector>

namespace {

const ProgramTexts RecordTexts = {
    "Lensmap", "", {}, 1, 2, "record file", RunRecordMarker, "",
};

// Before the CAM file is emptied: a record name that would overwrite an input or a file this
// program did not write ends the run as lensmith's own output name would, and no record is
// written.
void CheckRecordName(const Run& run, const std::string& name)
{
    if (NamesAnInput(run, name))
        FailWith("record file is one of the input files");
    if (IsForeignFile(name, RunRecordMarker))
        FailWith("record file " + name + " exists and was not written by Lensmap");
}

// The page's data as lensmap would write it into its page, held in pieces, but for its areas
// and cameras, which go into their table (places); none when the model cannot be made
// (memory, or a Real beyond range in lensmap's own steps), which lensmith never meets.
void PageDataOf(MapModel& map, PictureOut& pageData, std::string& places)
{
    pageData.Holding = true;
    try {
        KeepCutsThatChange(map);
        ChooseCameraColours(map);
        CheckMap(map);
        PagePlan plan = PlanPage(map);
        plan.PlacesApart = true;
        DrawPageData(map, plan, pageData);
        EndPicture(pageData);
        places = PlacesTable(map);
        return;
    } catch (const RunEnd&) {
    } catch (const std::bad_alloc&) {
    }
    pageData = PictureOut();
    places.clear();
}

// Everything the record run gathers.
struct RecordRecords {
    Run Lensmith; // the run as lensmith has it
    MapModel Map;
    AreaRows Rows;
    RecordedRun Recorded;
    PictureOut PageData;
    std::string Places;
};

int RecordRun(RecordRecords& records, std::span<const std::string> arguments)
{
    // lensmith's command line: the LS file, the CAM file, the area file, the switches.
    const std::string& recordName = arguments[2];
    std::vector<std::string> lensmith(arguments.begin(), arguments.end());
    lensmith[1] = recordName.substr(0, recordName.size() - std::string_view(".lensrun").size());
    lensmith[2] = arguments[1];

    Run& run = records.Lensmith;
    MapModel& map = records.Map;
    AreaRows& rows = records.Rows;
    RecordedRun& recorded = records.Recorded;
    PictureOut& pageData = records.PageData;
    bool writeRecord = false;
    int status = GuardRun(run, [&] {
        int status = 0;
        if (!BeginRun(run, LensmithTexts, lensmith, status))
            return status;
        map.LsName = run.LsName;
        map.AreaName = run.AreaName;
        map.PictureName = recordName;
        CreateCamFile(run, LensmithTexts);
        AlsoListCamEvents(run.Cam, map.BlockEvents);
        recorded.EndedIn = "switches";
        status = ReadInputs(run, LensmithTexts, lensmith, [&] {
            recorded.SwitchesRead = true;
            recorded.Settings = run.Settings;
            recorded.EndedIn = "output";
            CheckRecordName(run, recordName);
            writeRecord = true;
            EmptyCamFile(run, LensmithTexts);
            recorded.EndedIn = "area file";
            ReadAreaFile(run.AreaReader, run.Areas, &map.StayLines, &rows);
            CollectAreas(map, run.Areas);
            map.SwitchText = SwitchText(arguments);
            map.FocusText = run.Settings.FocusText;
            map.DefaultView = run.Settings.DefaultView;
            map.ChaseCamera = run.Settings.UseChaseCam;
            recorded.EndedIn = "LS file";
            ReadDemoForMap(run, map);
            recorded.EndedIn = "";
        });
        if (status == 0)
            PageDataOf(map, pageData, records.Places);
        return status;
    });
    if (!writeRecord && recorded.EndedIn != std::string_view("switches"))
        return status;
    if (status == 0)
        recorded.EndedIn = "";
    recorded.Status = status;
    if (!rows.Rows.empty() && (rows.Rows.back().Flags & RowFailed) != 0)
        recorded.AreaErrorRow = static_cast<std::uint32_t>(rows.Rows.size());
    // A record asked to stop would be taken back as soon as its first piece were written, so
    // it is not begun; the file is taken back all the same. A run that the stop ended has told
    // so already.
    int request = StopRequest.load();
    bool told = request != 0 && status == StopEnd(request).Status;
    try {
        WritePictureFile(RecordTexts, recordName, [&](PictureOut& out) {
            if (request == 0)
                DrawRunRecord(out, recorded, pageData.Held, records.Places, rows);
        });
    } catch (const RunEnd& end) {
        try {
            if (!(told && end.Stopped))
                WriteConsoleLine(end.Line);
        } catch (const RunEnd&) {
        }
        return status != 0 ? status : end.Status;
    } catch (const std::bad_alloc&) {
        return status != 0 ? status : CodeOutOfMemory;
    }
    return status;
}
} // namespace

int RunForRecord(std::span<const std::string> arguments, RecordsAtEnd atEnd)
{
    if (atEnd == LeaveRecords) {
        // Held here to the end, so that no tool takes them for lost.
        static RecordRecords* Left = new RecordRecords;
        return RecordRun(*Left, arguments);
    }
    RecordRecords records;
    return RecordRun(records, arguments);
}

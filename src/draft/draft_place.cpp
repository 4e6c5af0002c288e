// Placing the camera of one area: the areas that share its P line are measured with the
// camera they have and with every trial, over two passes of the demo (the first finds where
// the focus entity mostly was in them, for the fixed view), and the P line is rewritten.
#include "draft/draft_place.h"

#include "areas/area_reader.h"
#include "draft/draft_blocks.h"
#include "draft/draft_camera.h"
#include "draft/draft_text.h"
#include "run/run_files.h"
#include "text/numbers.h"

#include <vector>

namespace {

void ReadAreaBytes(Run& run, std::string_view areaBytes, AreaRows& rows)
{
    LineReader reader;
    StartLineReaderOnBytes(reader, areaBytes, "reading area file", AreaBufferSize);
    ReadAreaFile(reader, run.Areas, nullptr, &rows);
    if (rows.Incomplete)
        FailWith("The area file is too large to place a camera in");
}

// The file's areas in file order, each with its row.
std::vector<const AreaRecord*> AreasOf(const AreaList& list)
{
    std::vector<const AreaRecord*> all;
    for (const AreaRecord* r = list.Head; r != nullptr && r->Next != nullptr; r = r->Next)
        if (r->Kind == AreaKind::Box || r->Kind == AreaKind::Sphere)
            all.push_back(r);
    return all;
}

std::string RowText(std::uint32_t row)
{
    return WholeToText(row);
}

} // namespace

std::size_t AreaIndexOfRow(std::string_view areaBytes, std::uint32_t row)
{
    Run run;
    AreaRows rows;
    try {
        ReadAreaBytes(run, areaBytes, rows);
    } catch (...) {
        // This run's own list, which no end of the run releases.
        ReleaseAreaList(run.Areas);
        throw;
    }
    std::vector<const AreaRecord*> all = AreasOf(run.Areas);
    std::size_t index = 0;
    while (index < all.size() && all[index]->Line != row)
        ++index;
    // The records are let go only once nothing looks at them any more.
    ReleaseAreaList(run.Areas);
    if (index == all.size())
        FailWith("Row " + RowText(row) + " of the area file holds no area");
    return index;
}

AreaPlacement PlaceCamera(Run& run, const DemoSource& source, std::string_view areaBytes,
                          std::size_t index)
{
    AreaPlacement placement;
    AreaRows rows;
    ReadAreaBytes(run, areaBytes, rows);
    std::vector<const AreaRecord*> all = AreasOf(run.Areas);
    if (index >= all.size())
        FailWith("The area file has no area " + WholeToText(static_cast<std::uint32_t>(index + 1)));
    const AreaRecord& area = *all[index];
    std::uint32_t stayRow = rows.Rows[area.Line - 1].StayRow;
    std::vector<const AreaRecord*> group;
    for (const AreaRecord* r : all)
        if (rows.Rows[r->Line - 1].StayRow == stayRow)
            group.push_back(r);
    placement.AreaCount = group.size();
    placement.Before = PlacedCamera{area.Stay, area.View, {}};

    CameraTrials trials;
    StartTrials(trials, group, Vec3{}, nullptr);
    Vec3 sum, before;
    Real time = 0;
    ReadDemoBlocks(run, source, RecordStops::None, [&](const BlockEnd& end) {
        if (!end.First && InTrialAreas(trials, before)) {
            sum = Vec3{sum.x + before.x * end.Step, sum.y + before.y * end.Step,
                       sum.z + before.z * end.Step};
            time += end.Step;
        }
        before = end.Focus;
    }, [](const Vec3&) {});
    if (!(time > 0))
        FailWith("Entity " + run.Settings.FocusText + " never enters the area on row " +
                 RowText(area.Line) + " or those sharing its camera, so no camera can be placed");
    Vec3 centre{sum.x / time, sum.y / time, sum.z / time};
    StartTrials(trials, group, centre, &placement.Before);
    ReadDemoBlocks(run, source, RecordStops::None, [&](const BlockEnd& end) {
        if (!end.First)
            TryBlock(trials, before, end.Step, InTrialAreas(trials, before));
        before = end.Focus;
    }, [](const Vec3&) {});
    placement.Before = trials.Trials.front().Camera;
    placement.After = ChooseCamera(trials);
    placement.StayLine = StayLineText(placement.After);

    // The P line replaced whole, its line end kept; or a new one before the first area.
    std::string bytes(areaBytes);
    if (stayRow > 0) {
        const AreaRow& row = rows.Rows[stayRow - 1];
        bytes.replace(row.Start, row.ContentEnd - row.Start, placement.StayLine);
        placement.StayRow = stayRow;
    } else {
        const AreaRow& row = rows.Rows[group.front()->Line - 1];
        bytes.insert(row.Start, placement.StayLine + "\r\n");
        placement.StayRow = group.front()->Line;
    }
    placement.FileBytes = std::move(bytes);
    return placement;
}

std::string CameraFiguresText(const PlacedCamera& camera)
{
    const CameraFigures& f = camera.Figures;
    std::string text = IsUnset(camera.View) ? "following the focus entity" : "fixed view";
    if (!(f.Time > 0))
        return text;
    return text + ": in frame " + PercentText(Share(f.InFrame, f.Time)) + ", within " +
           RealToText(NearDistance, 0) + " units " + PercentText(Share(f.Near, f.Time)) +
           ", mean distance " + RealToText(f.DistanceSum / f.Time, 0);
}

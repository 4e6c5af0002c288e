// The area checks. Whether a point is inside an area is always PointInArea's answer,
// through MapPointInArea, and whether two areas share a point AreasOverlap's.
#include "map/model/map_checks.h"

#include "areas/area_shape.h"
#include "map/model/area_grid.h"
#include "map/model/map_areas.h"
#include "map/model/map_text.h"
#include "map/model/stop_sort.h"
#include "platform/process.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Of many findings of one kind only the first few are written out; the rest are counted.
bool Shown(std::size_t found)
{
    return found < MaxFindingsPerKind;
}

void AddMoreFindings(MapModel& map, std::size_t found, const char* rest)
{
    if (found > MaxFindingsPerKind)
        map.Checks.push_back(MoreFindingsText(found - MaxFindingsPerKind, rest));
}

// The P line whose points an area line took: the last one before it, or 0.
std::uint32_t StayLineOf(const MapModel& map, std::uint32_t areaLine)
{
    auto after = std::upper_bound(map.StayLines.begin(), map.StayLines.end(), areaLine);
    return after == map.StayLines.begin() ? 0 : *(after - 1);
}

std::string StayOrigin(const MapModel& map, const MapCamera& camera)
{
    // The area lines rise, and so do their P lines: a P line seen again is the last one kept.
    std::vector<std::uint32_t> stayLines;
    for (std::uint32_t line : camera.AreaLineNumbers) {
        std::uint32_t stayLine = StayLineOf(map, line);
        if (stayLine != 0 && (stayLines.empty() || stayLines.back() != stayLine))
            stayLines.push_back(stayLine);
    }
    if (stayLines.empty())
        return "given before any P line";
    return (stayLines.size() == 1 ? "of P line " : "of P lines ") + LineList(stayLines);
}

// The stay point moved to the height of the area's corner or centre: the picture shows the
// point inside when this is.
bool InsideFromAbove(const Vec3& stay, const AreaRecord& area)
{
    return MapPointInArea(Vec3{stay.x, stay.y, area.PointA.z}, area);
}

void CheckStayPoints(MapModel& map)
{
    std::vector<bool> inside(map.Cameras.size(), false);
    std::vector<bool> fromAbove(map.Cameras.size(), false);
    for (const MapArea& area : map.Areas) {
        StopPoint();
        const Vec3& stay = map.Cameras[area.Camera].Stay;
        if (!inside[area.Camera] && MapPointInArea(stay, *area.Record))
            inside[area.Camera] = true;
        if (!fromAbove[area.Camera] && InsideFromAbove(stay, *area.Record))
            fromAbove[area.Camera] = true;
    }
    std::size_t found = 0;
    for (std::size_t c = 0; c < map.Cameras.size(); ++c) {
        StopPoint();
        const MapCamera& camera = map.Cameras[c];
        if (inside[c] || !Shown(found++))
            continue;
        map.Checks.push_back("stay point " + PointText(camera.Stay) + " " + StayOrigin(map, camera) +
                           " lies inside none of its areas (" +
                           (camera.AreaLineNumbers.size() == 1 ? "line " : "lines ") +
                           LineList(camera.AreaLineNumbers) + ")" +
                           (fromAbove[c] ? "; seen from above it is inside, at another height" : ""));
    }
    AddMoreFindings(map, found, "stay points outside their areas");
}

// The pairs of areas that may share a point share a cell of the grid; each pair is tested
// in one cell alone, the first that both reach.
void CheckOverlaps(MapModel& map)
{
    const AreaGrid& grid = map.Grid;
    std::uint32_t columns = GridColumns(grid);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t cell = 0; cell + 1 < grid.CellStart.size(); ++cell) {
        StopPoint();
        auto column = static_cast<std::uint32_t>(cell % columns);
        auto row = static_cast<std::uint32_t>(cell / columns);
        for (std::uint32_t i = grid.CellStart[cell]; i < grid.CellStart[cell + 1]; ++i) {
            std::uint32_t first = grid.Members[i];
            const GridRange& one = grid.Ranges[first];
            for (std::uint32_t j = i + 1; j < grid.CellStart[cell + 1]; ++j) {
                StopPoint();
                std::uint32_t later = grid.Members[j];
                const GridRange& other = grid.Ranges[later];
                if (std::max(one.FirstColumn, other.FirstColumn) != column ||
                    std::max(one.FirstRow, other.FirstRow) != row)
                    continue;
                const MapArea& a = map.Areas[first];
                const MapArea& b = map.Areas[later];
                if (a.Camera != b.Camera && AreasOverlap(*a.Record, *b.Record))
                    pairs.emplace_back(first, later);
            }
        }
    }
    // No two pairs are equal.
    SortWithStops(pairs, [](const std::pair<std::size_t, std::size_t>& a,
                            const std::pair<std::size_t, std::size_t>& b) { return a < b; });
    for (std::size_t k = 0; k < pairs.size() && Shown(k); ++k) {
        std::string a = std::to_string(map.Areas[pairs[k].first].Record->Line);
        std::string b = std::to_string(map.Areas[pairs[k].second].Record->Line);
        map.Checks.push_back("areas at lines " + a + " and " + b +
                             " overlap with different stay points: in the overlap line " + b +
                             " wins with /P; without /P the one entered first keeps the camera"
                             " (line " + b + " when entered from neither)");
    }
    AddMoreFindings(map, pairs.size(), "overlapping pairs");
}

// A focus entity without a record stands at (0, 0, 0) for the camera all through the demo.
void CheckFocusEntity(MapModel& map)
{
    if (!map.FocusSeen)
        map.Checks.push_back("the focus entity " + map.FocusText +
                             " never appears in the demo, so the camera takes it as standing"
                             " at (0, 0, 0)");
}

void CheckAnyArea(MapModel& map)
{
    if (map.Areas.empty())
        map.Checks.push_back("the area file gives no area (no C or O line), so the camera never "
                             "leaves the default view");
}

void CheckAreasEntered(MapModel& map)
{
    std::size_t found = 0;
    for (const MapArea& area : map.Areas) {
        StopPoint();
        if (!area.Entered && Shown(found++))
            map.Checks.push_back("the focus entity never enters the area at line " +
                                 std::to_string(area.Record->Line));
    }
    AddMoreFindings(map, found, "areas the focus entity never enters");
}

// A P line is used when an area line comes after it and before the next P line.
void CheckStayLines(MapModel& map)
{
    std::size_t found = 0;
    std::size_t area = 0;
    for (std::size_t p = 0; p < map.StayLines.size(); ++p) {
        StopPoint();
        std::uint32_t line = map.StayLines[p];
        std::uint32_t next = p + 1 < map.StayLines.size() ? map.StayLines[p + 1]
                                                          : std::numeric_limits<std::uint32_t>::max();
        while (area < map.Areas.size() && map.Areas[area].Record->Line < line)
            ++area;
        bool used = area < map.Areas.size() && map.Areas[area].Record->Line < next;
        if (!used && Shown(found++))
            map.Checks.push_back("the P line at line " + std::to_string(line) + " is used by no area");
    }
    AddMoreFindings(map, found, "unused P lines");
}

} // namespace

std::string MoreFindingsText(std::size_t count, const char* rest)
{
    return "and " + std::to_string(count) + " more " + rest;
}

void CheckMap(MapModel& map)
{
    map.Checks.clear();
    CheckFocusEntity(map);
    CheckAnyArea(map);
    CheckStayPoints(map);
    CheckOverlaps(map);
    CheckAreasEntered(map);
    CheckStayLines(map);
}

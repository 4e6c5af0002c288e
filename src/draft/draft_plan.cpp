// The steps of a draft. Boxes the focus entity visits only for moments, or spends little
// time in, share the camera of the neighbour it goes to most, so that passing them makes no
// flash of a shot; a group stays within GroupSpan, so one camera sees it all.
#include "draft/draft_plan.h"

#include "areas/area_lookup.h"
#include "base/failure.h"
#include "draft/draft_blocks.h"
#include "draft/draft_camera.h"
#include "draft/draft_figures.h"
#include "draft/draft_shape.h"
#include "draft/draft_text.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace {

// Time ranges an area's comment names; the rest are counted.
constexpr std::size_t RangesShown = 4;

std::vector<AreaRecord> RecordsOf(const std::vector<DraftArea>& areas)
{
    std::vector<AreaRecord> records(areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        records[i].Kind = AreaKind::Box;
        records[i].PointA = areas[i].Low;
        records[i].PointB = areas[i].High;
        records[i].View = UnsetPoint;
    }
    return records;
}

// The first area that holds the point, or -1.
int AreaAt(const std::vector<AreaRecord>& records, const Vec3& point)
{
    for (std::size_t i = 0; i < records.size(); ++i)
        if (PointInArea(point, records[i]))
            return static_cast<int>(i);
    return -1;
}

// Calls look(area, focus, step) for each block's time with the area the focus entity stood
// in at the block before (-1 for none, also before its first record), and end() where a
// demo ends.
template <typename Look, typename End>
void ForEachStep(Run& run, std::span<const DemoSource> sources,
                 const std::vector<AreaRecord>& records, Look look, End end)
{
    for (const DemoSource& source : sources) {
        int area = -1;
        Vec3 before;
        ReadDemoBlocks(
            run, source, RecordStops::None,
            [&](const BlockEnd& block) {
                if (!block.First)
                    look(area, before, block);
                before = block.Focus;
                area = run.Demo.FocusSeen ? AreaAt(records, block.Focus) : -1;
            },
            [](const Vec3&) {});
        end();
    }
}

struct Visits {
    std::vector<Vec3> Sums;  // of the focus entity's position times the time, per area
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> Passes; // between two areas
};

void CountVisits(Run& run, std::span<const DemoSource> sources, DraftPlan& plan,
                 const std::vector<AreaRecord>& records, Visits& visits)
{
    visits.Sums.assign(plan.Areas.size(), Vec3{});
    for (DraftArea& area : plan.Areas)
        area.Time = 0;
    int current = -1;
    Real start = 0, last = 0;
    auto close = [&](int next) {
        if (current >= 0) {
            DraftArea& area = plan.Areas[static_cast<std::size_t>(current)];
            ++area.Visits;
            if (last - start < ShortVisit)
                ++area.ShortVisits;
            if (area.Ranges.size() < RangesShown)
                area.Ranges.emplace_back(start, last);
            else
                ++area.MoreRanges;
            if (next >= 0)
                ++visits.Passes[{std::min(current, next), std::max(current, next)}];
        }
        current = next;
    };
    ForEachStep(
        run, sources, records,
        [&](int area, const Vec3& focus, const BlockEnd& block) {
            Real from = block.PlayTime - block.Step;
            if (area != current) {
                close(area);
                start = from;
            }
            last = block.PlayTime;
            if (area < 0)
                return;
            auto a = static_cast<std::size_t>(area);
            plan.Areas[a].Time += block.Step;
            visits.Sums[a].x += focus.x * block.Step;
            visits.Sums[a].y += focus.y * block.Step;
            visits.Sums[a].z += focus.z * block.Step;
        },
        [&] { close(-1); });
}

// Union by the lower index, so a group is known by its first area.
std::size_t Root(std::vector<std::size_t>& parent, std::size_t i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// An area whose visits are short at least one time in `often` shares a camera.
bool Short(const DraftArea& area, std::size_t often)
{
    return area.Time < ShortStay || often * area.ShortVisits >= area.Visits;
}

void FormGroups(DraftPlan& plan, const Visits& visits, std::size_t often)
{
    plan.Groups.clear();
    std::size_t n = plan.Areas.size();
    std::vector<std::size_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<Vec3> low(n), high(n);
    for (std::size_t i = 0; i < n; ++i) {
        low[i] = plan.Areas[i].Low;
        high[i] = plan.Areas[i].High;
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return plan.Areas[a].Time < plan.Areas[b].Time;
    });
    for (std::size_t i : order) {
        if (!Short(plan.Areas[i], often))
            continue;
        // The neighbours by how often the entity passed to them, the most first.
        std::vector<std::pair<std::size_t, std::size_t>> neighbours; // count, area
        for (const auto& [pair, count] : visits.Passes)
            if (pair.first == i || pair.second == i)
                neighbours.emplace_back(count, pair.first == i ? pair.second : pair.first);
        std::stable_sort(neighbours.begin(), neighbours.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [count, j] : neighbours) {
            std::size_t a = Root(parent, i), b = Root(parent, j);
            if (a == b)
                break;
            Vec3 lo{std::min(low[a].x, low[b].x), std::min(low[a].y, low[b].y), 0};
            Vec3 hi{std::max(high[a].x, high[b].x), std::max(high[a].y, high[b].y), 0};
            if (hi.x - lo.x > GroupSpan || hi.y - lo.y > GroupSpan)
                continue;
            std::size_t keep = std::min(a, b), gone = std::max(a, b);
            parent[gone] = keep;
            low[keep] = Vec3{lo.x, lo.y, std::min(low[a].z, low[b].z)};
            high[keep] = Vec3{hi.x, hi.y, std::max(high[a].z, high[b].z)};
            break;
        }
    }
    std::map<std::size_t, int> groupOf; // by root, in the order of the first area
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t root = Root(parent, i);
        auto [place, added] = groupOf.try_emplace(root, static_cast<int>(plan.Groups.size()));
        if (added)
            plan.Groups.emplace_back();
        plan.Areas[i].Group = place->second;
        plan.Groups[static_cast<std::size_t>(place->second)].Areas.push_back(i);
    }
    for (DraftGroup& group : plan.Groups) {
        Vec3 sum;
        Real time = 0;
        for (std::size_t a : group.Areas) {
            sum = Vec3{sum.x + visits.Sums[a].x, sum.y + visits.Sums[a].y, sum.z + visits.Sums[a].z};
            time += plan.Areas[a].Time;
        }
        const DraftArea& first = plan.Areas[group.Areas.front()];
        group.Centre = time > 0 ? Vec3{sum.x / time, sum.y / time, sum.z / time}
                                : Vec3{(first.Low.x + first.High.x) / 2,
                                       (first.Low.y + first.High.y) / 2, first.Low.z};
    }
}

void PlaceCameras(Run& run, std::span<const DemoSource> sources, DraftPlan& plan,
                  const std::vector<AreaRecord>& records)
{
    std::vector<CameraTrials> trials(plan.Groups.size());
    for (std::size_t g = 0; g < plan.Groups.size(); ++g) {
        std::vector<const AreaRecord*> areas;
        for (std::size_t a : plan.Groups[g].Areas)
            areas.push_back(&records[a]);
        StartTrials(trials[g], std::move(areas), plan.Groups[g].Centre, nullptr);
    }
    int last = -1;
    ForEachStep(
        run, sources, records,
        [&](int area, const Vec3& focus, const BlockEnd& block) {
            int group = area < 0 ? -1 : plan.Areas[static_cast<std::size_t>(area)].Group;
            if (last >= 0 && last != group)
                TryBlock(trials[static_cast<std::size_t>(last)], focus, 0, false);
            last = group;
            if (group >= 0)
                TryBlock(trials[static_cast<std::size_t>(group)], focus, block.Step, true);
        },
        [&] {
            if (last >= 0)
                TryBlock(trials[static_cast<std::size_t>(last)], Vec3{}, 0, false);
            last = -1;
        });
    for (std::size_t g = 0; g < plan.Groups.size(); ++g)
        plan.Groups[g].Camera = ChooseCamera(trials[g]);
}

} // namespace

namespace {

// The slabs on each side of a cut whose time counts against it, tried in turn: the slabs
// next to the cut alone, which find the narrowest passages, and 160 units, about how far a
// running entity gets in half of ShortVisit, which keeps a cut clear of where the entity
// waits, turns back or passes along.
constexpr std::int64_t CutReaches[] = {1, 5};

bool MeetsGoals(const DraftFigures& f)
{
    return Share(f.Inside, f.Time) >= 0.9 && Share(f.StayNear, f.StayTime) >= NearShareGoal &&
           Share(f.StayInFrame, f.StayTime) >= InFrameShareGoal && MedianShot(f) >= 2 * ShortVisit;
}

// True when the first draft is the better: it meets the goals other than the short shots
// where the second does not, else it has fewer short shots.
bool Better(const DraftFigures& a, const DraftFigures& b)
{
    if (MeetsGoals(a) != MeetsGoals(b))
        return MeetsGoals(a);
    return ShareOfShotsUnder(a, ShortVisit) < ShareOfShotsUnder(b, ShortVisit);
}

Draft DraftWithReach(Run& run, std::span<const DemoSource> sources, const DemoShape& shape,
                     std::int64_t reach)
{
    Draft draft;
    draft.Plan.Areas = ShapeAreas(shape, reach);
    std::vector<AreaRecord> records = RecordsOf(draft.Plan.Areas);
    Visits visits;
    CountVisits(run, sources, draft.Plan, records, visits);
    // Fewer cameras while too many shots are short: areas with fewer short visits share one.
    for (std::size_t often : {4, 10, 100}) {
        FormGroups(draft.Plan, visits, often);
        PlaceCameras(run, sources, draft.Plan, records);
        draft.Text = DraftText(draft.Plan);
        draft.Figures = FigureDraft(run, sources, draft.Text);
        if (ShareOfShotsUnder(draft.Figures, ShortVisit) <= ShortShotsGoal)
            break;
    }
    return draft;
}

} // namespace

Draft MakeDraft(Run& run, std::span<const DemoSource> sources)
{
    DemoShape shape;
    ReadDemoShape(run, sources, shape);
    const std::string& entity = run.Settings.FocusText;
    if (!shape.FocusSeen)
        FailWith("Entity " + entity + " never appears in the demo, so no area can be drafted");
    if (!shape.FocusMoved)
        FailWith("Entity " + entity + " never moves in the demo, so no area can be drafted");
    if (!(shape.Time > 0))
        FailWith("The demo's time never goes on, so no area can be drafted");
    // The better of the drafts, the first where they are as good.
    Draft best;
    bool first = true;
    for (std::int64_t reach : CutReaches) {
        Draft draft = DraftWithReach(run, sources, shape, reach);
        if (first || Better(draft.Figures, best.Figures))
            best = std::move(draft);
        first = false;
    }
    return best;
}

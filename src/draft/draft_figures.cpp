// Playing a demo over the draft. Only the blocks that cut are kept, with the demo's first and
// last, so that memory grows with the shots and not with the blocks; the shot rules see the
// same play times at those blocks as over the whole path.
#include "draft/draft_figures.h"

#include "areas/area_lookup.h"
#include "areas/area_reader.h"
#include "map/model/page_shots.h"
#include "map/model/shot_frame.h"
#include "run/block_loop.h"
#include "run/run_files.h"

#include <algorithm>

namespace {

// What the camera did from one block end to the next.
struct Moment {
    bool Inside = false;
    // Unset while no stay camera is in force; CountStep then adds nothing to the stay figures.
    Vec3 Stay = UnsetPoint;
    Vec3 View = UnsetPoint;
    Vec3 Focus;
};

// The whole step is credited to the moment at its start. Near and in-frame time are counted only
// within StayTime, so that is the whole to take their shares of.
void CountStep(DraftFigures& figures, const Moment& moment, Real step)
{
    figures.Time += step;
    if (moment.Inside)
        figures.Inside += step;
    if (IsUnset(moment.Stay))
        return;
    figures.StayTime += step;
    if (Distance(moment.Stay, moment.Focus) <= NearDistance)
        figures.StayNear += step;
    // A following camera is aimed at the entity itself, a fixed one at its view point.
    const Vec3& target = IsUnset(moment.View) ? moment.Focus : moment.View;
    if (InFrame(moment.Stay, target, moment.Focus))
        figures.StayInFrame += step;
}

void PlayOneDemo(Run& run, const DemoSource& source, DraftFigures& figures)
{
    OpenDemoSource(run, source);
    std::vector<TimedCamEvent> events;
    StartCamEventList(run.Cam, events);
    StartDemo(run);
    MapModel shots;
    shots.DefaultView = run.Settings.DefaultView;
    // Events already collected before the first block belong to the header and not to a cut. The
    // list is then emptied for reuse, since PlayBlock's events are gathered in it.
    shots.HeaderEvents = std::move(events);
    events.clear();
    Moment before;
    Real play = 0;
    bool first = true;
    bool kept = false;
    while (PlayBlock(run)) {
        Real now = NextPlayTime(run.Demo, play, first);
        // before still holds the previous block's end here, so the step must be counted before it
        // is replaced.
        if (!first)
            CountStep(figures, before, now - play);
        play = now;
        before = Moment{FindArea(run.Areas, run.Demo.FocusPos) != nullptr, run.Camera.CurrentStay,
                        run.Camera.CurrentView, run.Demo.FocusPos};
        // Remembered after the loop to tell whether the demo's last block is already in the path.
        kept = first || !events.empty();
        if (kept)
            shots.Path.push_back(MapPoint{0, 0, 0, DefaultViewCamera, true, play});
        if (!events.empty()) {
            MapCut cut;
            // An index into the thinned path, not the demo's block number: if the first cut after
            // block 0 comes at block 40, its index is 1. The point must therefore be pushed first.
            cut.Block = shots.Path.size() - 1;
            cut.Events = std::move(events);
            events.clear();
            shots.Cuts.push_back(std::move(cut));
        }
        first = false;
    }
    // Adds the last block when it had no cut, so that the path reaches the end of the demo. A demo
    // without blocks adds nothing.
    if (!first && !kept)
        shots.Path.push_back(MapPoint{0, 0, 0, DefaultViewCamera, true, play});
    CloseDemoSource(run, source);
    // Must come before the shots are formed, as it settles which cuts they are formed from.
    KeepCutsThatChange(shots);
    for (const PageShot& shot : ShotsOfMap(shots, PlayTimes(shots)))
        figures.ShotLengths.push_back(shot.Length);
}

} // namespace

DraftFigures FigureDraft(Run& run, std::span<const DemoSource> sources, std::string_view text)
{
    LineReader reader;
    StartLineReaderOnBytes(reader, text, "reading the draft", AreaBufferSize);
    // Drops any areas left from earlier work, so the demos are played over the draft's areas
    // alone.
    ReleaseAreaList(run.Areas);
    ReadAreaFile(reader, run.Areas);
    DraftFigures figures;
    for (const DemoSource& source : sources)
        PlayOneDemo(run, source, figures);
    ReleaseAreaList(run.Areas);
    return figures;
}

Real MedianShot(const DraftFigures& figures)
{
    // Sorts a copy, so the figures keep their shots in playing order.
    std::vector<Real> lengths = figures.ShotLengths;
    if (lengths.empty())
        return 0;
    std::sort(lengths.begin(), lengths.end());
    std::size_t half = lengths.size() / 2;
    // An even count takes the mean of the middle two: 1, 2, 4 and 9 give 3.
    return lengths.size() % 2 == 1 ? lengths[half] : (lengths[half - 1] + lengths[half]) / 2;
}

Real ShareOfShotsUnder(const DraftFigures& figures, Real length)
{
    // A shot of exactly the given length is not under it: of 0.5, 1 and 3 only one is under 1, a
    // third. Without shots, Share gives 0.
    auto under = std::count_if(figures.ShotLengths.begin(), figures.ShotLengths.end(),
                               [&](Real l) { return l < length; });
    return Share(static_cast<Real>(under), static_cast<Real>(figures.ShotLengths.size()));
}

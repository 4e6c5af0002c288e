// The draft's text. Numbers go through the program's own printing (RealToText), so the
// bytes are the same on every build; the file names no input, so a page that drafts from
// the same demo writes the same bytes.
#include "draft/draft_text.h"

#include "draft/draft_camera.h"
#include "text/numbers.h"

namespace {

// Ends each line with CR LF itself, so callers pass text without a line end; an empty string gives
// a blank line.
void Line(std::string& text, const std::string& line)
{
    text += line;
    text += "\r\n";
}

std::string RangesText(const DraftArea& area)
{
    // With no ranges the function returns here, so area.Time is not printed for such a box.
    if (area.Ranges.empty())
        return "the focus entity only ends the demo here";
    std::string text = "covers ";
    for (std::size_t i = 0; i < area.Ranges.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += RealToText(area.Ranges[i].first, 2) + " to " + RealToText(area.Ranges[i].second, 2);
    }
    text += " s";
    // MoreRanges stands for ranges that are not listed, and the total is area.Time rather than a
    // sum of the printed ranges: "covers 1.00 to 2.50, 4.00 to 5.00 s and 3 more, 12.30 s in all".
    if (area.MoreRanges > 0)
        text += " and " + WholeToText(static_cast<std::uint32_t>(area.MoreRanges)) + " more";
    return text + ", " + SecondsText(area.Time) + " in all";
}

std::string CameraComment(std::size_t index, const PlacedCamera& camera)
{
    const CameraFigures& f = camera.Figures;
    std::string text = "# camera " + WholeToText(static_cast<std::uint32_t>(index + 1)) + ", " +
                       (IsUnset(camera.View) ? "following the focus entity" : "fixed view");
    // Without time the comment stops after the camera's kind, which keeps the mean distance below
    // from dividing by zero; a NaN time also ends here.
    if (!(f.Time > 0))
        return text;
    return text + ": in frame " + PercentText(Share(f.InFrame, f.Time)) + ", within " +
           RealToText(NearDistance, 0) + " units " + PercentText(Share(f.Near, f.Time)) +
           ", mean distance " + RealToText(f.DistanceSum / f.Time, 0);
}

} // namespace

std::string PercentText(Real share)
{
    // Takes a fraction, not a percentage: 0.964 is printed as 96.4.
    return RealToText(100 * share, 1) + " %";
}

std::string SecondsText(Real seconds)
{
    return RealToText(seconds, 2) + " s";
}

std::string DraftText(const DraftPlan& plan)
{
    std::string text;
    Line(text, "# Area file drafted by lensdraft: " +
                   WholeToText(static_cast<std::uint32_t>(plan.Areas.size())) + " areas, " +
                   WholeToText(static_cast<std::uint32_t>(plan.Groups.size())) + " cameras");
    for (std::size_t g = 0; g < plan.Groups.size(); ++g) {
        const DraftGroup& group = plan.Groups[g];
        Line(text, "");
        Line(text, CameraComment(g, group.Camera));
        Line(text, StayLineText(group.Camera));
        // group.Areas holds indices into plan.Areas, and the printed number is that index plus
        // one. A group holding 2 and 0 therefore writes area 3 before area 1.
        for (std::size_t a : group.Areas) {
            const DraftArea& area = plan.Areas[a];
            Line(text, "# area " + WholeToText(static_cast<std::uint32_t>(a + 1)) + ": " +
                           RangesText(area));
            Line(text, "C " + DraftPointText(area.Low) + " " + DraftPointText(area.High));
        }
    }
    return text;
}

// The page's data without a browser: which names make a page and which the studio, JSON text that no input can
// break out of, the thinned path that keeps every cut, and the shot checks on the console.
#include "map/model/page_path.h"
#include "map/page/page_json.h"
#include "map/page/page_writer.h"
#include "map/page/studio_writer.h"

#include "map_cases.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

namespace {

TEST(PageName, EndsInHtmlOrHtmInAnyCase)
{
    const std::pair<const char*, bool> Cases[] = {
        {"map.html", true}, {"MAP.HTML", true}, {"map.Htm", true}, {"dir.svg/x.hTmL", true},
        {".html", true},    {"map.svg", false}, {"map.html.svg", false}, {"map.htmlx", false},
        {"html", false},    {"map.ht", false},  {"", false},
    };
    for (const auto& [name, page] : Cases)
        EXPECT_EQ(IsPageName(name), page) << name;
}

TEST(StudioName, EndsInStudioHtmlOrHtmInAnyCase)
{
    const std::pair<const char*, bool> Cases[] = {
        {"lensmith-studio.html", true}, {"studio.HTM", true}, {"dir/Level-Studio.Html", true},
        {"studio.svg", false},          {"studios.html", false}, {"studio.html.svg", false},
        {"map.html", false},
    };
    for (const auto& [name, studio] : Cases) {
        EXPECT_EQ(IsStudioName(name), studio) << name;
        EXPECT_TRUE(!studio || IsPageName(name)) << name;
    }
}

// lensmap writes the studio for a demo with the run's data in it; the blank studio has none.
// Both carry the script that the studio also runs as its worker, and the module's text.
TEST(StudioFile, HoldsTheRunsDataOnlyWhenWrittenForARun)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", ExampleFile("demo.ls"));
    WriteFile(scratch / "level.zdf", ExampleFile("level.zdf"));
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "level-studio.html"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    std::string written = ReadFile(scratch / "level-studio.html").value_or("");
    std::string blank = DrawBlankStudio();
    for (const std::string* page : {&written, &blank}) {
        EXPECT_EQ(page->rfind(PageFileMarker, 0), 0u);
        EXPECT_NE(page->find("<script id=\"studio-script\">"), std::string::npos);
        EXPECT_NE(page->find("<script type=\"application/octet-stream\" id=\"lensmap-module\""), std::string::npos);
        // The bundle names each module it holds, the studio's start among them.
        EXPECT_NE(page->find("// src/map/page/script/studio/studio_start.js"), std::string::npos);
    }
    EXPECT_NE(written.find("<title>Lensmith Studio: demo.ls with level.zdf</title>"), std::string::npos);
    EXPECT_NE(written.find("<script type=\"application/json\" id=\"lensmap-data\">{\"lsName\":\"demo.ls\""), std::string::npos);
    EXPECT_EQ(blank.find("id=\"lensmap-data\""), std::string::npos);
}

TEST(PageJson, EscapesWhatCouldEndTheScriptOrBreakTheString)
{
    const std::pair<std::string, std::string> Cases[] = {
        {"demo.ls", "\"demo.ls\""},
        {"</script>", "\"\\u003c/script\\u003e\""},
        {"<!--", "\"\\u003c!--\""},
        {"a\"b\\c'd&e", "\"a\\u0022b\\u005cc\\u0027d\\u0026e\""},
        {std::string("\x01\n\r\t\x7f", 5), "\"\\u0001\\u000a\\u000d\\u0009\\u007f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},                       // UTF-8 stays
        {"\xe2\x80\xa8\xe2\x80\xa9", "\"\\u2028\\u2029\""},       // line separators do not
        {"\xff\xc3(", "\"\\ufffd\\ufffd(\""},                     // bytes that are not UTF-8
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                       // an overlong "/"
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},            // a surrogate
        {"\xf0\x9f\x8e\xac", "\"\xf0\x9f\x8e\xac\""},
    };
    for (const auto& [text, json] : Cases) {
        std::string out;
        AppendJsonString(out, text);
        EXPECT_EQ(out, json);
    }
}

TEST(PageJson, NumbersReadBackExactly)
{
    for (Real value : {0.0, -0.0, 12.5, -300.0, 3599.98611111, 1e-7, 9457864.0, 1e30}) {
        std::string out;
        AppendJsonNumber(out, value);
        EXPECT_EQ(std::strtod(out.c_str(), nullptr), value) << out;
        EXPECT_EQ(out.find_first_not_of("0123456789.-e+"), std::string::npos) << out;
    }
}

// A path along a circle at 72 blocks a second with cuts at chosen blocks.
MapModel CirclePath(std::size_t blocks, const std::vector<std::size_t>& cuts)
{
    MapModel map;
    for (std::size_t i = 0; i < blocks; ++i) {
        Real t = static_cast<Real>(i) / 72;
        map.Path.push_back(MapPoint{1000 * std::cos(t / 10), 1000 * std::sin(t / 10), 24 + 8 * std::sin(t),
                                    DefaultViewCamera, true, t});
    }
    for (std::size_t block : cuts)
        map.Cuts.push_back(MapCut{block, {}, "", 0});
    return map;
}

TEST(PagePath, KeepsEveryCutAndStaysWithinTheToleranceAtEveryBlock)
{
    std::vector<std::size_t> cuts{1, 2, 3, 500, 501, 4095, 9999};
    MapModel map = CirclePath(10000, cuts);
    std::vector<Real> times;
    for (const MapPoint& point : map.Path)
        times.push_back(point.Time);
    std::vector<std::size_t> kept = ThinPagePath(map, times, PagePathTolerance);
    EXPECT_LT(kept.size(), map.Path.size() / 4);
    for (std::size_t cut : cuts)
        EXPECT_TRUE(std::binary_search(kept.begin(), kept.end(), cut)) << cut;
    EXPECT_EQ(kept.front(), 0u);
    // Every block lies within the tolerance of where playback puts it.
    for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
        const MapPoint& a = map.Path[kept[k]];
        const MapPoint& b = map.Path[kept[k + 1]];
        for (std::size_t i = kept[k]; i <= kept[k + 1]; ++i) {
            Real share = (times[i] - times[kept[k]]) / (times[kept[k + 1]] - times[kept[k]]);
            const MapPoint& p = map.Path[i];
            Real distance = std::hypot(a.X + share * (b.X - a.X) - p.X, a.Y + share * (b.Y - a.Y) - p.Y,
                                       a.Z + share * (b.Z - a.Z) - p.Z);
            ASSERT_LE(distance, PagePathTolerance) << "block " << i;
        }
    }
}

TEST(PagePath, ShortPathsAreKeptWhole)
{
    EXPECT_TRUE(ThinPagePath(MapModel{}, {}, PagePathTolerance).empty());
    MapModel map = CirclePath(2, {});
    EXPECT_EQ(ThinPagePath(map, {0, 1}, PagePathTolerance), (std::vector<std::size_t>{0, 1}));
}

// Two boxes side by side with cameras of their own; the player crosses their border and
// comes back at once.
const std::string BorderAreas = CrLf({"P (50,50,50)", "C (0,0,0) (100,100,100)", "P (150,50,50)",
                                      "C (100,0,0) (200,100,100)"});

std::string FlickerDemo()
{
    const std::pair<const char*, double> Steps[] = {
        {"1.000000", 50}, {"2.000000", 150}, {"2.300000", 50}, {"5.000000", 60},
        {"6.000000", 150}, {"6.400000", 150}, {"9.000000", 40}, {"9.100000", 150},
    };
    std::string demo;
    for (const auto& [time, x] : Steps)
        demo += LsBlock(time, {{"1", x, 10, 50, {}}});
    return demo;
}

TEST(PageChecks, ShortShotsAndComebacksAreOnTheConsoleWithTheirTimes)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", FlickerDemo());
    WriteFile(scratch / "level.zdf", BorderAreas);
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "page.html"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    std::vector<std::string> lines = SplitLines(outcome.Output, '\n');
    std::vector<std::string> checks;
    for (std::string& line : lines)
        if (line.rfind("Check: ", 0) == 0)
            checks.push_back(line.substr(0, line.size() - 1));
    const std::vector<std::string> expected{
        "Check: shot 2 at 2.00000000 lasts only 0.3 s: the camera at (150, 50, 50) (area line 4)",
        "Check: shot 5 at 9.00000000 lasts only 0.1 s: the camera at (50, 50, 50) (area line 2)",
        "Check: the camera at (50, 50, 50) (area line 2) comes back at 2.30000000 after one shot of 0.3 s",
        "Check: the camera at (150, 50, 50) (area line 4) comes back at 9.10000000 after one shot of 0.1 s",
    };
    EXPECT_EQ(checks, expected) << outcome.Output;
    // The same run with an SVG picture keeps its console as it was.
    outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg"});
    EXPECT_EQ(outcome.Output.find("lasts only"), std::string::npos);
}

// A cut at time 0 replaces the header's default view before it is ever seen: no shot of it
// in the list, and the default view that follows the first camera does not come back.
TEST(PageChecks, AShotThatIsNeverSeenIsNoShot)
{
    std::string demo = LsBlock("0.000000", {{"1", 50, 50, 50, {}}}) +
                       LsBlock("1.000000", {{"1", 500, 50, 50, {}}}) +
                       LsBlock("5.000000", {{"1", 500, 50, 50, {}}});
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", demo);
    WriteFile(scratch / "level.zdf", BorderAreas);
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "page.html"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    EXPECT_EQ(outcome.Output.find("comes back"), std::string::npos) << outcome.Output;
    EXPECT_EQ(outcome.Output.find("lasts only"), std::string::npos) << outcome.Output;
    std::string page = ReadFile(scratch / "page.html").value_or("");
    EXPECT_EQ(page.find("the default view (eyes) comes back"), std::string::npos);
    EXPECT_EQ(page.find("\"lines\":\"\""), std::string::npos) << "the header's shot is listed";
}

// The page labels the same cameras as the SVG, with the same labels, and none else.
TEST(PageData, CamerasThatShareAColourCarryTheLabelsOfTheSvg)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", LsBlock("1.000000", {{"1", 50, 50, 50, {}}}) +
                                       LsBlock("2.000000", {{"1", 1150, 50, 50, {}}}));
    WriteFile(scratch / "level.zdf", RoomsInARow());
    ASSERT_EQ(RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg"}).Status, 0);
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "page.html"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    std::vector<std::string> svgLabels =
        TextsInGroup(ReadFile(scratch / "map.svg").value_or(""), "camera-labels");
    std::string page = ReadFile(scratch / "page.html").value_or("");
    static const std::regex Label(R"re("colour":"#[0-9a-f]{6}","label":"([^"]*)")re");
    std::vector<std::string> pageLabels;
    std::size_t cameras = 0;
    for (auto m = std::sregex_iterator(page.begin(), page.end(), Label); m != std::sregex_iterator(); ++m) {
        ++cameras;
        if (!(*m)[1].str().empty())
            pageLabels.push_back((*m)[1]);
    }
    EXPECT_EQ(cameras, 12u);
    EXPECT_FALSE(svgLabels.empty());
    EXPECT_LT(svgLabels.size(), 12u);
    EXPECT_EQ(pageLabels, svgLabels);
}

// A point far out, within the Real range but beyond 2^63 tenths of a unit, is written as its
// whole number of steps (as the fuzzer found, it overflowed a 64-bit integer).
TEST(PageData, APointFarOutKeepsItsSteps)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", LsBlock("1.000000", {{"1", 1e30, 50, 50, {}}}));
    WriteFile(scratch / "level.zdf", RoomsInARow());
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "page.html"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    std::string page = ReadFile(scratch / "page.html").value_or("");
    std::size_t column = page.find("\"x\":[");
    ASSERT_NE(column, std::string::npos);
    EXPECT_NEAR(std::stod(page.substr(column + 5, 40)) / 1e31, 1.0, 1e-9);
}

// A page under the name of an input is refused as the SVG is, with its own name.
TEST(PageFile, IsNeverWrittenOverAnInput)
{
    const std::string Demo = LsBlock("1.000000", {{"1", 50, 50, 50, {}}});
    ScratchDir scratch;
    WriteFile(scratch / "demo.html", Demo);
    WriteFile(scratch / "level.zdf", BorderAreas);
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.html", "level.zdf", "./demo.html"});
    EXPECT_EQ(LastLine(outcome.Output), "Error: HTML file is one of the input files");
    EXPECT_EQ(ReadFile(scratch / "demo.html").value_or(""), Demo);
}

} // namespace

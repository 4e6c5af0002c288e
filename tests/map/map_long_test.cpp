// A long demo gives a light picture: an hour of play at 72 blocks a second, with cuts between
// sixteen rooms and a rocket now and then, stays within a few megabytes; and five hours of
// play make a page that holds few elements in the browser and shows the camera in force at
// its cuts.
#include "map_fixture.h"
#include "page_browser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

constexpr double Speed = 320;       // units a second
constexpr double LevelSize = 4000;

std::string Rooms()
{
    std::vector<std::string> lines{"# sixteen rooms of 900 by 900 with their own cameras"};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The first room covers 50 to 950 and the next starts at 1050, so the player crosses
            // strips of 100 units that belong to no room. The camera of the first room stands in
            // its middle at (500, 500).
            int x = column * 1000 + 50, y = row * 1000 + 50;
            lines.push_back("P (" + std::to_string(x + 450) + "," + std::to_string(y + 450) +
                            ",150) V (" + std::to_string(x + 450) + "," + std::to_string(y) + ",0)");
            lines.push_back("C (" + std::to_string(x) + "," + std::to_string(y) + ",-50) (" +
                            std::to_string(x + 900) + "," + std::to_string(y + 900) + ",300)");
        }
    }
    return CrLf(lines);
}

// The player runs along smooth curves that bend now one way, now the other, and turns back
// at the walls; every ten seconds a rocket flies off for a second.
std::string LongDemo(int seconds, int blocksPerSecond)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> change(-0.02, 0.02);
    std::string demo = "// a long demo\r\nblock {\r\n";
    double x = 500, y = 500, heading = 0.3, bend = 0;
    double rocketX = 0, rocketY = 0, rocketHeading = 0;
    char line[512];
    for (int block = 0; block < blocksPerSecond * seconds; ++block) {
        double dt = 1.0 / blocksPerSecond;
        bend = std::clamp(bend + change(random), -1.2, 1.2);
        heading += bend * dt;
        x += Speed * dt * std::cos(heading);
        y += Speed * dt * std::sin(heading);
        if (x < 0 || x > LevelSize || y < 0 || y > LevelSize) {
            heading += 3.14159;
            x = std::clamp(x, 0.0, LevelSize);
            y = std::clamp(y, 0.0, LevelSize);
        }
        int second = block / blocksPerSecond, inSecond = block % blocksPerSecond;
        bool fires = second % 10 == 0 && inSecond == 0;
        if (block > 0)
            demo += "block {\r\n";
        std::snprintf(line, sizeof line,
                      " time %.6f;\r\n updateentity {\r\n  entity 1;\r\n  origin_x %.6f;\r\n"
                      "  origin_y %.6f;\r\n  origin_z 24.000000;\r\n  frame %d;\r\n }\r\n",
                      block * dt, x, y, fires ? 107 : 12);
        demo += line;
        if (fires) {
            rocketX = x + 20 * std::cos(heading);
            rocketY = y + 20 * std::sin(heading);
            rocketHeading = heading;
        }
        if (second % 10 == 0 && inSecond < blocksPerSecond / 2) {
            rocketX += 1000 * dt * std::cos(rocketHeading);
            rocketY += 1000 * dt * std::sin(rocketHeading);
            std::snprintf(line, sizeof line,
                          " updateentity {\r\n  entity 300;\r\n  origin_x %.6f;\r\n  origin_y %.6f;"
                          "\r\n  origin_z 40.000000;\r\n  model progs/missile.mdl\r\n }\r\n",
                          rocketX, rocketY);
            demo += line;
        }
        demo += "}\r\n";
    }
    return demo;
}

// Draws the hour with /T into the picture of that name.
ChildEnd DrawHour(const ScratchDir& scratch, const std::string& picture)
{
    WriteFile(scratch / "demo.ls", LongDemo(3600, 72));
    WriteFile(scratch / "level.zdf", Rooms());
    return RunLensmapIn(scratch, {"demo.ls", "level.zdf", picture, "/T"});
}

TEST(LensmapLongDemo, AnHourGivesAFileOfAFewMegabytesAtMost)
{
    ScratchDir scratch;
    ChildEnd outcome = DrawHour(scratch, "map.svg");
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    EXPECT_NE(outcome.Output.find("Map written: 16 areas, 259200 blocks, 3599.99 s"),
              std::string::npos)
        << outcome.Output;
    // A picture that cannot be read becomes the empty text. That would pass the size limit, but
    // the search for the flight class below fails on it.
    std::string svg = ReadFile(scratch / "map.svg").value_or("");
    std::printf("an hour of demo: %zu bytes of SVG\n", svg.size());
    EXPECT_LE(svg.size(), 3u * 1024 * 1024);
    EXPECT_NE(svg.find("class=\"flight\""), std::string::npos);
    // This check is left out where xmllint is not installed. The --huge option lifts the parser's
    // built-in size limits.
    if (HaveTool("xmllint")) {
        ChildEnd lint = RunToolIn(scratch, "xmllint", {"--noout", "--huge", "map.svg"});
        EXPECT_EQ(lint.Status, 0) << lint.Errors;
    }
}

TEST(LensmapLongDemo, AnHourGivesAPageOfFiveMegabytesAtMostWithEveryCut)
{
    ScratchDir scratch;
    ChildEnd outcome = DrawHour(scratch, "page.html");
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    ChildEnd lensmith = RunLensmithIn(scratch, {"demo.ls", "out.cam", "level.zdf", "/T"});
    ASSERT_EQ(lensmith.Status, 0) << lensmith.Output;
    std::string page = ReadFile(scratch / "page.html").value_or("");
    std::printf("an hour of demo: %zu bytes of page\n", page.size());
    EXPECT_LE(page.size(), 5u * 1000 * 1000);
    // Every time of the CAM file whose lines change the camera or what it looks at is the
    // start of a shot in the page's data, as written; lines that change neither make none.
    std::vector<std::string> cam = SplitLines(ReadFile(scratch / "out.cam").value_or(""), '\n');
    std::string camera = "eyes";
    std::string look = "view e1";
    std::size_t missing = 0;
    std::size_t extra = 0;
    std::size_t cuts = 0;
    for (std::size_t i = 3; i < cam.size();) {
        std::string time = cam[i].substr(0, cam[i].find(' '));
        if (time.empty())
            break;
        std::string before = camera + look;
        for (; i < cam.size() && cam[i].substr(0, cam[i].find(' ')) == time; ++i) {
            std::string rest = cam[i].substr(time.size() + 1, cam[i].size() - time.size() - 2);
            (rest.rfind("view", 0) == 0 ? look : camera) = rest;
        }
        bool shot = page.find("\"" + time + "\"") != std::string::npos;
        bool changes = camera + look != before;
        cuts += changes;
        missing += changes && !shot;
        extra += !changes && shot;
    }
    EXPECT_GT(cuts, 100u);
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(extra, 0u);
}

// The elements of a dumped DOM, the scripts' text left out.
std::size_t ElementCount(const std::string& dom)
{
    std::size_t count = 0;
    for (std::size_t at = dom.find('<'); at != std::string::npos; at = dom.find('<', at + 1)) {
        if (at + 1 < dom.size() && std::isalpha(static_cast<unsigned char>(dom[at + 1])))
            ++count;
        if (dom.compare(at, 7, "<script") == 0)
            at = std::min(dom.find("</script>", at), dom.size() - 1);
    }
    return count;
}

TEST(LensmapLongDemo, FiveHoursInTheBrowserHoldFewElementsAndShowTheCameraInForceAtTheCuts)
{
    if (BrowserProgram().empty())
        GTEST_SKIP() << NoBrowserText();
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", LongDemo(5 * 3600, 4));
    WriteFile(scratch / "level.zdf", Rooms());
    ChildEnd page = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "page.html", "/T"});
    ASSERT_EQ(page.Status, 0) << page.Output;
    ChildEnd lensmith = RunLensmithIn(scratch, {"demo.ls", "out.cam", "level.zdf", "/T"});
    ASSERT_EQ(lensmith.Status, 0) << lensmith.Output;
    std::vector<CamLine> lines = ReadCamLines(ReadFile(scratch / "out.cam").value_or(""));
    ASSERT_GT(lines.size(), 3000u);
    // Six cuts spread over the film after its start, each at its time and a millisecond before.
    for (std::size_t k = 0; k < 6; ++k) {
        const CamLine& cut = lines[3 + k * (lines.size() - 4) / 5];
        std::vector<std::string> times{cut.TimeText};
        if (cut.Time >= 0.001)
            times.push_back(TimeText(cut.Time - 0.001));
        for (const std::string& time : times) {
            std::string dom = RunBrowser(scratch, "page.html", "#t=" + time, {"--dump-dom"});
            InForce expected = InForceAt(lines, std::strtod(time.c_str(), nullptr));
            EXPECT_EQ(AttributeOf(dom, "now", "data-camera"), expected.Camera) << "at " << time;
            EXPECT_EQ(AttributeOf(dom, "now", "data-look"), expected.Look) << "at " << time;
            EXPECT_EQ(CurrentRowStart(dom), expected.Since) << "at " << time;
            EXPECT_LE(ElementCount(dom), 5000u) << "at " << time;
        }
    }
}

} // namespace

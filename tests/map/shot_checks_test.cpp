// The shots and checks of a page on the console, for small demos that show one rule each: a
// CAM line that changes nothing is no cut, a cut while the time goes back is reported, the
// checks of a kind are capped, and a fixed camera that loses the focus entity is named.
#include "map_fixture.h"
#include "shot_demos.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ConsoleCase {
    const char* Name;
    std::string Demo;
    std::vector<std::string> Switches;
    std::string Summary;              // what "Map written: " says after the figures
    std::vector<std::string> Checks;  // the first lines that begin with "Check: "
    std::size_t CheckCount;           // of them all
};

void PrintTo(const ConsoleCase& c, std::ostream* out)
{
    *out << c.Name;
}

const ConsoleCase ConsoleCases[] = {
    {"ALineThatChangesNothingIsNoCut", NeedlessViewLine(), {"/E4", "/T"},
     "3 cuts, 0.0% of the time outside every area",
     {"Check: the camera at (150, 50, 50) (area line 4) comes back at 4.20000000 after one shot "
      "of 1.2 s",
      "Check: shot 1 at 1.00000000 has the focus entity out of frame 100% of its 2 s: the camera "
      "at (150, 50, 50) (area line 4)",
      "Check: shot 3 at 4.20000000 has the focus entity out of frame 100% of its 2.8 s: the "
      "camera at (150, 50, 50) (area line 4)"},
     3},
    {"ACutWhileTheTimeGoesBack", TimeGoingBack(), {"/E4"},
     "2 cuts, 0.0% of the time outside every area",
     {"Check: the CAM lines at 3.00000000 are written while the time goes back, after "
      "5.00000000, so the film shows them only then",
      "Check: shot 2 at 3.00000000 has the focus entity out of frame 100% of its 3 s: the camera "
      "at (150, 50, 50) (area line 4)"},
     2},
    {"FiftyOfAKindAndTheRestCounted", Flicker(), {"/E4"},
     "121 cuts, 0.0% of the time outside every area",
     {"Check: shot 2 at 1.90000000 lasts only 0.1 s: the camera at (150, 50, 50) (area line 4)"},
     50 + 1 + 50 + 1 + 50 + 1},
    {"AFixedCameraThatLosesTheEntity", LostBelow(), {"/E4"},
     "3 cuts, 0.0% of the time outside every area",
     {"Check: shot 2 at 2.00000000 has the focus entity out of frame 100% of its 5 s: the camera "
      "at (150, 50, 50) (area line 4)"},
     1},
    {"AFocusEntityTheDemoNeverShows", LostBelow(), {"/E7"},
     "1 cut, 0.0% of the time outside every area",
     {"Check: the focus entity 7 never appears in the demo, so the camera takes it as standing "
      "at (0, 0, 0)",
      "Check: the focus entity never enters the area at line 4"},
     2},
};

class PageConsoleCases : public testing::TestWithParam<ConsoleCase> {};

TEST_P(PageConsoleCases, TellTheShotsAsTheFilmShowsThem)
{
    const ConsoleCase& c = GetParam();
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", c.Demo);
    WriteFile(scratch / "level.zdf", TwoRooms());
    std::vector<std::string> arguments{"demo.ls", "level.zdf", "page.html"};
    arguments.insert(arguments.end(), c.Switches.begin(), c.Switches.end());
    ChildEnd outcome = RunLensmapIn(scratch, arguments);
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    std::vector<std::string> checks;
    std::string summary;
    for (const std::string& line : SplitLines(outcome.Output, '\n')) {
        std::string text = line.substr(0, line.size() - 1);
        if (text.rfind("Check: ", 0) == 0)
            checks.push_back(text);
        else if (text.rfind("Map written: ", 0) == 0)
            summary = text;
    }
    EXPECT_TRUE(summary.ends_with(c.Summary)) << summary;
    EXPECT_EQ(std::vector<std::string>(checks.begin(),
                                       checks.begin() + std::min(checks.size(), c.Checks.size())),
              c.Checks)
        << outcome.Output;
    EXPECT_EQ(checks.size(), c.CheckCount) << outcome.Output;
}

// The demo of the needless line does make lensmith write it: a view line for the entity the
// camera already looks at.
TEST(PageShots, TheNeedlessLineIsInTheCamFile)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", NeedlessViewLine());
    WriteFile(scratch / "level.zdf", TwoRooms());
    ChildEnd outcome = RunLensmithIn(scratch, {"demo.ls", "out.cam", "level.zdf", "/E4", "/T"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    std::string cam = ReadFile(scratch / "out.cam").value_or("");
    EXPECT_NE(cam.find("\r\n3.00000000 view e4\r\n4.00000000 view e4\r\n"), std::string::npos)
        << cam;
}

INSTANTIATE_TEST_SUITE_P(Demos, PageConsoleCases, testing::ValuesIn(ConsoleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Past fifty findings of a kind, one line counts the rest, on the console and on the page
// alike, and the kinds stay together.
TEST(PageChecks, KindsStayTogetherAndTheRestIsCounted)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", Flicker());
    WriteFile(scratch / "level.zdf", TwoRooms());
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "page.html", "/E4"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    std::vector<std::string> kinds;
    for (const std::string& line : SplitLines(outcome.Output, '\n')) {
        if (line.rfind("Check: ", 0) != 0)
            continue;
        std::string kind = line.find("lasts only") != std::string::npos   ? "short"
                           : line.find("comes back") != std::string::npos ? "comeback"
                           : line.find("out of frame") != std::string::npos ? "frame"
                                                                             : line;
        if (kinds.empty() || kinds.back() != kind)
            kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "short", "Check: and 10 more short shots\r", "comeback",
                         "Check: and 69 more comebacks\r", "frame",
                         "Check: and 10 more shots that lose the focus entity\r"}));
    std::string page = ReadFile(scratch / "page.html").value_or("");
    EXPECT_NE(page.find("{\"shot\":null,\"time\":null,\"text\":\"and 10 more short shots\"}"),
              std::string::npos);
}

} // namespace

// lensmap's command line: its usage, errors in the inputs reported as lensmith reports them
// with no picture written, and the file under the picture's name that it keeps.
#include "map/page/page_writer.h"
#include "map/svg/svg_writer.h"
#include "map_fixture.h"

#include "../reliability/failing_entry.h"
#include "map/map_run.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A case's name as a test name: blanks become underscores.
template <typename Case>
std::string TestNameOf(const testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.Name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

const std::string GoodAreas = CrLf({"P (100,200,64) V (100,400,0)", "C (0,0,0) (256,512,128)"});
const std::string GoodDemo =
    CrLf({"// a demo"}) + LsBlock("1.000000", {{"1", 20, 10, 10, {}}});

TEST(LensmapRun, FewerThanThreeArgumentsGiveTheUsageAndStatus2)
{
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"demo.ls"},
          std::vector<std::string>{"demo.ls", "level.zdf"}}) {
        ScratchDir scratch;
        WriteFile(scratch / "demo.ls", GoodDemo);
        WriteFile(scratch / "level.zdf", GoodAreas);
        ChildEnd outcome = RunLensmapIn(scratch, arguments);
        EXPECT_EQ(outcome.Status, 2);
        EXPECT_EQ(outcome.Output.rfind("Lensmap v. 1.32", 0), 0u) << outcome.Output;
        EXPECT_NE(outcome.Output.find(
                      "\r\n\r\nUSAGE: LENSMAP <infile.ls> <datafile.zdf> <mapfile.svg> [switches]\r\n"),
                  std::string::npos)
            << outcome.Output;
        EXPECT_NE(outcome.Output.find("/V           - stop tracking projectiles when they fly out "
                                       "of current area\r\n"),
                  std::string::npos);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path),
                                std::filesystem::directory_iterator()),
                  2);
    }
}

struct InputError {
    const char* Name;
    std::string Demo;      // empty: no LS file
    std::string Areas;     // empty: no area file
    std::vector<std::string> Switches;
    std::string Line;      // the console's last line
    int Status;
};

// The lines and the statuses are those of lensmith for the same inputs; the test runs
// lensmith as well to see that the two agree.
const InputError InputErrors[] = {
    {"missing LS file", "", GoodAreas, {}, "File demo.ls does not exist.", 2},
    {"missing area file", GoodDemo, "", {}, "File level.zdf does not exist.", 2},
    {"entity switch", GoodDemo, GoodAreas, {"/E0"}, "Error: Unknown entity number", 1},
    {"tracking time", GoodDemo, GoodAreas, {"/E5", "/L0"}, "Error: Bad projectile tracking time", 1},
    {"area instruction", GoodDemo, CrLf({"# hall", "P (1,2,3)", "X (0,0,0)"}),
     {}, "Error: Unknown instruction X at line 3", 1},
    {"area number", GoodDemo, CrLf({"C (0,0,0) (1,,3)"}), {}, "Error: Number expected - ", 1},
    {"area line feed", GoodDemo, "# hall\nP (1,2,3)\nC (0,0,0) (1,1,1)\n", {},
     "Error: Line feed in line 1 of the area file (its lines must end in CR LF)", 1},
    {"time value", CrLf({"block {", " time 1:x;", "}"}), GoodAreas, {},
     "Error: Bad time value: 1:", 1},
    {"entity number", CrLf({"block {", " updateentity {", "  entity 1 ;", " }", "}"}), GoodAreas,
     {}, "Error: Bad entity number", 1},
    {"no block", CrLf({"// nothing"}), GoodAreas, {}, "Error: No block found in LS file", 1},
    {"unfinished block", GoodDemo + CrLf({"block {", " time 2.000000;"}), GoodAreas, {},
     "Error: Unexpected end of LS file", 1},
};

void PrintTo(const InputError& error, std::ostream* out)
{
    *out << error.Name;
}

class LensmapInputError : public testing::TestWithParam<InputError> {};

TEST_P(LensmapInputError, ReportsAsLensmithDoesAndWritesNoPicture)
{
    const InputError& error = GetParam();
    ScratchDir scratch;
    if (!error.Demo.empty())
        WriteFile(scratch / "demo.ls", error.Demo);
    if (!error.Areas.empty())
        WriteFile(scratch / "level.zdf", error.Areas);
    std::vector<std::string> mapArguments{"demo.ls", "level.zdf", "map.svg"};
    std::vector<std::string> camArguments{"demo.ls", "out.cam", "level.zdf"};
    mapArguments.insert(mapArguments.end(), error.Switches.begin(), error.Switches.end());
    camArguments.insert(camArguments.end(), error.Switches.begin(), error.Switches.end());

    ChildEnd map = RunLensmapIn(scratch, mapArguments);
    ChildEnd cam = RunLensmithIn(scratch, camArguments);
    EXPECT_EQ(LastLine(map.Output), error.Line);
    EXPECT_EQ(map.Status, error.Status);
    EXPECT_EQ(LastLine(cam.Output), error.Line);
    EXPECT_EQ(cam.Status, error.Status);
    EXPECT_FALSE(std::filesystem::exists(scratch / "map.svg"));
    EXPECT_EQ(map.Errors, "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, LensmapInputError, testing::ValuesIn(InputErrors),
                         TestNameOf<InputError>);

TEST(LensmapRun, RefusesToWriteThePictureOverAnInput)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", GoodDemo);
    WriteFile(scratch / "level.zdf", GoodAreas);
    for (const char* input : {"demo.ls", "./level.zdf"}) {
        ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", input});
        EXPECT_EQ(LastLine(outcome.Output), "Error: SVG file is one of the input files");
        EXPECT_EQ(outcome.Status, 1);
    }
    EXPECT_EQ(ReadFile(scratch / "demo.ls").value_or(""), GoodDemo);
    EXPECT_EQ(ReadFile(scratch / "level.zdf").value_or(""), GoodAreas);
}

// A picture name that names a file lensmap did not draw is a slip of the command line. The
// SVG and the page each begin with a marker of their own.
TEST(LensmapRun, KeepsAFileItDidNotDrawAndReplacesItsOwn)
{
    struct Picture {
        const char* Name;
        std::string_view Marker;
        const char* Kind;
    } pictures[] = {{"map.svg", SvgFileMarker, "SVG file"}, {"page.html", PageFileMarker, "HTML file"}};
    struct Case {
        const char* Name;
        std::string Old;  // the file under the picture's name before the run; only an empty
                          // one and one that begins with the picture's marker are replaced
    } cases[] = {
        {"notes", "my own notes\r\n"},
        {"a picture of another program",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n"},
        {"the start of a marker", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- drawn"},
        {"a page of another program", "<!DOCTYPE html>\n<html></html>\n"},
        {"empty", ""},
        {"a map drawn before", std::string(SvgFileMarker) + "<svg/>\n"},
        {"a page drawn before", std::string(PageFileMarker) + "<html></html>\n"},
    };
    for (const Picture& picture : pictures) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(picture.Name) + ": " + c.Name);
            bool own = c.Old.empty() || c.Old.rfind(picture.Marker, 0) == 0;
            ScratchDir scratch;
            WriteFile(scratch / "demo.ls", GoodDemo);
            WriteFile(scratch / "level.zdf", GoodAreas);
            WriteFile(scratch / picture.Name, c.Old);
            ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", picture.Name});
            std::string after = ReadFile(scratch / picture.Name).value_or("");
            if (!own) {
                EXPECT_EQ(LastLine(outcome.Output), "Error: " + std::string(picture.Kind) + " " +
                                                        picture.Name +
                                                        " exists and was not written by Lensmap");
                EXPECT_EQ(outcome.Status, 1);
                EXPECT_EQ(after, c.Old);
            } else {
                EXPECT_EQ(outcome.Status, 0) << outcome.Output;
                EXPECT_EQ(after.rfind(picture.Marker, 0), 0u);
            }
        }
    }
}

// Its own picture starts with the marker, so a second run may replace the first one's.
TEST(LensmapRun, ASecondRunReplacesThePictureOfTheFirst)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", GoodDemo);
    WriteFile(scratch / "level.zdf", GoodAreas);
    ASSERT_EQ(RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg"}).Status, 0);
    ChildEnd second = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg", "/C"});
    EXPECT_EQ(second.Status, 0) << second.Output;
}

TEST(LensmapRun, ASuccessfulRunConfirmsTheSwitchesAndSummarises)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", GoodDemo);
    WriteFile(scratch / "level.zdf", GoodAreas);
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg", "/E7", "/L2"});
    EXPECT_EQ(outcome.Status, 0);
    // Entity 7 never shows, so its position stays (0, 0, 0) inside the box; the one block
    // has a time, so no time passes and the share is one of blocks.
    EXPECT_EQ(outcome.Output,
              CrLf({"Lensmap v. 1.32 - the map of a Lensmith run", "by the Lensmith authors", "",
                    "Entity set to 7", "Projectile tracking time set to 2.00",
                    "Drawing map map.svg from LS file demo.ls using data from level.zdf...",
                    "Map written: 1 area, 1 block, 0 s (from 1 to 1), 1 cut, 0.0% of the blocks "
                    "outside every area",
                    "Check: the focus entity 7 never appears in the demo, so the camera takes it "
                    "as standing at (0, 0, 0)"}));
    EXPECT_TRUE(std::filesystem::exists(scratch / "map.svg"));
}

TEST(LensmapRun, RunsWhereLensmithRunsEvenWhenItsOwnChecksMeetHugeNumbers)
{
    ScratchDir scratch;
    // The stay point is far beyond the Real range of the sphere test, which lensmith never
    // applies to it; the second block's time runs backwards.
    WriteFile(scratch / "level.zdf", CrLf({"P (1e30,2,3)", "O (0,0,0) 10"}));
    WriteFile(scratch / "demo.ls", LsBlock("5.000000", {{"1", 0, 0, 0, {}}}) + LsBlock("2.000000", {}));
    ChildEnd cam = RunLensmithIn(scratch, {"demo.ls", "out.cam", "level.zdf"});
    ASSERT_EQ(cam.Status, 0) << cam.Output;
    ChildEnd map = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg"});
    EXPECT_EQ(map.Status, 0) << map.Output;
    EXPECT_NE(map.Output.find("Map written: 1 area, 2 blocks, 3 s (from 2 to 5), 1 cut, 0.0% of "
                               "the blocks outside every area\r\nCheck: stay point (1e+30, 2, 3) "
                               "of P line 1 lies inside none of its areas (line 2)\r\n"),
              std::string::npos)
        << map.Output;
    EXPECT_TRUE(std::filesystem::exists(scratch / "map.svg"));
}

// Control bytes that lensmap repeats from its inputs and its command line: each byte below
// 32 but the tab, and 127, shows as "?" on the console, byte for byte as lensmith shows it.
struct ConsoleCase {
    const char* Name;
    std::string Demo;
    std::string Areas;
    std::string LsName;
    std::vector<std::string> Switches;
    std::string Shown; // the console after the banner
};

const std::string Progress = "Drawing map map.svg from LS file demo.ls using data from level.zdf...";

const ConsoleCase ConsoleCases[] = {
    {"area word", GoodDemo, "\x1b]0;pwned\x07 x\r\n", "demo.ls", {},
     CrLf({Progress, "Error: Unknown instruction ?]0;pwned? at line 1"})},
    {"area word with a tab and DEL", GoodDemo, CrLf({"P (1,2,3)", "\x7f" "a\tb\x01" "c (0,0,0)"}),
     "demo.ls", {}, CrLf({Progress, "Error: Unknown instruction ?a\tb?c at line 2"})},
    {"number field", LsBlock("1.000000", {{"1", 20, 10, 10, {"  origin_x 2\x1b[31m0;"}}}),
     GoodAreas, "demo.ls", {}, CrLf({Progress, "Error: Number expected - 2?[31m0"})},
    {"time value", CrLf({"block {", " time 12\x07\x7f.50;", "}"}), GoodAreas, "demo.ls", {},
     CrLf({Progress, "Error: Bad time value: 12??.5"})},
    {"file name", GoodDemo, GoodAreas, "de\x1b[2Jmo\n\x01.ls", {},
     CrLf({"Drawing map map.svg from LS file de?[2Jmo??.ls using data from level.zdf...",
           "Map written: 1 area, 1 block, 0 s (from 1 to 1), 1 cut, 0.0% of the blocks "
           "outside every area"})},
    {"switch", GoodDemo, GoodAreas, "demo.ls", {"/\x1b" "C", "/E5\x1b"},
     CrLf({"Error: Unknown entity number"})},
};

void PrintTo(const ConsoleCase& c, std::ostream* out)
{
    *out << c.Name;
}

class LensmapConsole : public testing::TestWithParam<ConsoleCase> {};

TEST_P(LensmapConsole, ShowsControlBytesAsQuestionMarks)
{
    const ConsoleCase& c = GetParam();
    ScratchDir scratch;
    WriteFile(scratch / c.LsName, c.Demo);
    WriteFile(scratch / "level.zdf", c.Areas);
    std::vector<std::string> arguments{c.LsName, "level.zdf", "map.svg"};
    arguments.insert(arguments.end(), c.Switches.begin(), c.Switches.end());
    ChildEnd map = RunLensmapIn(scratch, arguments);
    EXPECT_EQ(map.Output,
              CrLf({"Lensmap v. 1.32 - the map of a Lensmith run", "by the Lensmith authors", ""}) +
                  c.Shown);
    EXPECT_EQ(map.Status, c.Shown.find("Error: ") == std::string::npos ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, LensmapConsole, testing::ValuesIn(ConsoleCases),
                         TestNameOf<ConsoleCase>);

// Every allocation from the first line of main to the last, lensmap's set-up and picture
// included: the run ends with code 203 and its line, whether the heap comes back or not.
TEST(LensmapRun, EveryAllocationEndsWithCode203)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", GoodDemo + LsBlock("2.000000", {{"1", 900, 10, 10, {}}}));
    WriteFile(scratch / "level.zdf", GoodAreas);
    std::vector<std::string> words{"lensmap", scratch / "demo.ls", scratch / "level.zdf",
                                   scratch / "map.svg", "/T"};
    std::string consoleName = scratch / "console";
    EntryEnd clean = EnterWithFailingHeap(RunLensmap, words, consoleName, 0, false);
    ASSERT_EQ(clean.Status, 0) << clean.Console;
    for (long nth = 1; nth <= clean.Allocations; ++nth) {
        for (bool sticky : {false, true}) {
            SCOPED_TRACE("allocation " + std::to_string(nth) + " of " +
                         std::to_string(clean.Allocations) + " fails" +
                         (sticky ? ", and every later one" : ""));
            EntryEnd end = EnterWithFailingHeap(RunLensmap, words, consoleName, nth, sticky);
            ASSERT_EQ(end.Status, 203) << end.Console;
            EXPECT_TRUE(EndsForWantOfMemory(end.Console, clean.Console)) << end.Console;
        }
    }
}

} // namespace

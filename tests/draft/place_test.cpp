// lensdraft --place: the area file written again with one area's camera placed, its P line
// replaced or, for areas before every P line, added; and the refusals that write nothing.
#include "../map/map_fixture.h"

#include "draft/draft_api.h"

#include <gtest/gtest.h>

namespace {

std::string Example(const std::string& name)
{
    return ReadFile(std::string(LENSMITH_SOURCE_DIR) + "/examples/" + name).value_or("");
}

ChildEnd Lensdraft(const ScratchDir& scratch, const std::vector<std::string>& arguments)
{
    return RunChild({.Program = LENSDRAFT_PROGRAM, .Arguments = arguments, .Directory = scratch.Path});
}

std::string Replaced(std::string text, const std::string& line, const std::string& with)
{
    std::size_t at = text.find(line);
    return at == std::string::npos ? "" : text.replace(at, line.size(), with);
}

// Both boxes of the hall's P line, from either row, give one P line; the rest of the file,
// its comments and its line ends, is kept byte for byte. The module's function answers the
// same P line.
TEST(Place, RewritesTheSharedPLineAndKeepsEveryOtherByte)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", Example("demo.ls"));
    WriteFile(scratch / "level.zdf", Example("level.zdf"));
    CameraPlacement api = PlaceCameraForArea(Example("demo.ls"), Example("level.zdf"), 1, 1);
    ASSERT_EQ(api.Status, 0) << api.Error;
    std::string expected = Replaced(Example("level.zdf"), "P (8,504,120) V (200,200,24)", api.StayLine);
    ASSERT_FALSE(expected.empty());
    for (const char* row : {"5", "6"}) {
        ChildEnd placed = Lensdraft(scratch, {"demo.ls", "placed.zdf", "--place", "level.zdf", row, "--force"});
        ASSERT_EQ(placed.Status, 0) << placed.Output;
        EXPECT_EQ(ReadFile(scratch / "placed.zdf"), expected);
        EXPECT_NE(placed.Output.find("Wrote placed.zdf: the camera of 2 areas, 4.00 s in them, on row 4: " +
                                     api.StayLine + "\r\n"),
                  std::string::npos)
            << placed.Output;
        EXPECT_NE(placed.Output.find("\nBefore: fixed view: in frame "), std::string::npos);
        EXPECT_NE(placed.Output.find("\nAfter: "), std::string::npos);
    }
    EXPECT_EQ(ReadFile(scratch / "level.zdf"), Example("level.zdf"));
}

// Areas before every P line stand at (0, 0, 0); their camera gets a P line of its own before
// the first of them, in CR LF, and the P line after them is left alone.
TEST(Place, GivesAreasBeforeEveryPLineAPLineOfTheirOwn)
{
    ScratchDir scratch;
    const std::string areas = "# no camera yet\rC (0,0,0) (256,512,128)\rC (256,200,0) (600,300,96)\r"
                              "P (1020,200,90) V (900,260,40)\rO (900,260,40) 150\r";
    WriteFile(scratch / "demo.ls", Example("demo.ls"));
    WriteFile(scratch / "areas.zdf", areas);
    ChildEnd placed = Lensdraft(scratch, {"demo.ls", "placed.zdf", "--place", "areas.zdf", "3"});
    ASSERT_EQ(placed.Status, 0) << placed.Output;
    std::string text = ReadFile(scratch / "placed.zdf").value_or("");
    ASSERT_EQ(text.rfind("# no camera yet\rP (", 0), 0u) << text;
    std::size_t end = text.find("\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(text.substr(end + 2), areas.substr(areas.find("C (0,0,0)")));
    EXPECT_NE(placed.Output.find("the camera of 2 areas, 4.00 s in them, on row 2: P ("), std::string::npos)
        << placed.Output;
}

struct Refused {
    const char* Name;
    std::vector<std::string> Arguments;
    int Status;
    std::string Line;
};

class PlaceRefusal : public testing::TestWithParam<Refused> {};

// Each ends with its line and writes nothing; the area file is never the output.
TEST_P(PlaceRefusal, GivesItsLineAndWritesNothing)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", Example("demo.ls"));
    WriteFile(scratch / "level.zdf", Example("level.zdf"));
    WriteFile(scratch / "bad.zdf", "P (1,2,3)\r\nC (0,0,0) (1,x,1)\r\n");
    ChildEnd refused = Lensdraft(scratch, GetParam().Arguments);
    EXPECT_EQ(refused.Status, GetParam().Status) << refused.Output;
    EXPECT_EQ(LastLine(refused.Output), GetParam().Line);
    EXPECT_FALSE(ReadFile(scratch / "placed.zdf"));
    EXPECT_EQ(ReadFile(scratch / "level.zdf"), Example("level.zdf"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceRefusal,
    testing::Values(
        Refused{"comment_row", {"demo.ls", "placed.zdf", "--place", "level.zdf", "3"}, 1,
                "Error: Row 3 of the area file holds no area"},
        Refused{"row_past_the_end", {"demo.ls", "placed.zdf", "--place", "level.zdf", "99"}, 1,
                "Error: Row 99 of the area file holds no area"},
        Refused{"row_zero", {"demo.ls", "placed.zdf", "--place", "level.zdf", "0"}, 1,
                "Error: Row number expected - 0"},
        Refused{"row_not_a_number", {"demo.ls", "placed.zdf", "--place", "level.zdf", "5x"}, 1,
                "Error: Row number expected - 5x"},
        Refused{"never_entered", {"demo.ls", "placed.zdf", "--place", "level.zdf", "14", "/E2"}, 1,
                "Error: Entity 2 never enters the area on row 14 or those sharing its camera, so no "
                "camera can be placed"},
        Refused{"bad_area_file", {"demo.ls", "placed.zdf", "--place", "bad.zdf", "2"}, 1,
                "Error: Number expected - x"},
        Refused{"area_file_as_output", {"demo.ls", "level.zdf", "--place", "level.zdf", "5", "--force"}, 1,
                "Error: draft file is one of the input files"},
        Refused{"two_demos", {"demo.ls", "demo.ls", "placed.zdf", "--place", "level.zdf", "5"}, 1,
                "Error: --place reads one LS file"},
        Refused{"missing_area_file", {"demo.ls", "placed.zdf", "--place", "none.zdf", "5"}, 2,
                "File none.zdf does not exist."},
        Refused{"no_row", {"demo.ls", "placed.zdf", "--place", "level.zdf"}, 2,
                "/V           - stop tracking projectiles when they fly out of current area"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace

// Whole runs of one built program (named on the command line) on inputs where the build
// matters: results that 80-bit intermediates would flip, and an LS file beyond 2 GiB.
#include "child_program.h"
#include "program_texts.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace {

std::string Program;

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

struct PrecisionCase {
    const char* Name;
    std::vector<std::string> Switches;
    std::string AreaFile;
    std::string LsFile;
    std::string SwitchLines; // the console lines between the banner and the progress line
    std::string TimedCamLines;
};

void PrintTo(const PrecisionCase& c, std::ostream* out)
{
    *out << c.Name;
}

// Each case sits where rounding decides: double arithmetic, rounded once after every operation,
// puts it on one side, and rounding first to a 64-bit mantissa (the x87's 80-bit
// intermediates) and then to a double puts it on the other.
const PrecisionCase PrecisionCases[] = {
    {
        // The point (160000000, 24000, 8000) and the sphere of radius r = 160000002 around the
        // origin. The squares 25600000000000000, 576000000 and 64000000 and their sums are
        // exact in a double (the sum 25600000640000000 = r*r - 4 is a multiple of 4, the
        // spacing of doubles there). Its root is about r - 2/r = r - 1.25e-8, and the
        // doubles near r are 2^-25 = 2.98e-8 apart, so the root rounds to r itself: the
        // distance equals the radius and the point is outside. With 64-bit mantissas the
        // root keeps r - 1.25e-8 and the point would be inside.
        // Block 1 (outside, no stay line yet) writes nothing; block 2 at the centre enters
        // the sphere; block 3 back on the surface leaves it.
        "SphereSurfaceRoundedOntoTheRadius",
        {},
        Lines({"# a sphere far larger than any level",
               "P (10,20,30) V (40,50,60)",
               "O (0,0,0) 160000002"}),
        Lines({"block {",
               " time 1.000000;",
               " updateentity {",
               "  entity 1;",
               "  origin_x 160000000.000000;",
               "  origin_y 24000.000000;",
               "  origin_z 8000.000000;",
               " }",
               "}",
               "block {",
               " time 2.000000;",
               " updateentity {",
               "  entity 1;",
               "  origin_x 0.000000;",
               "  origin_y 0.000000;",
               "  origin_z 0.000000;",
               " }",
               "}",
               "block {",
               " time 3.000000;",
               " updateentity {",
               "  entity 1;",
               "  origin_x 160000000.000000;",
               "  origin_y 24000.000000;",
               "  origin_z 8000.000000;",
               " }",
               "}"}),
        "",
        Lines({"2.00000000 stay 10.00000 20.00000 30.00000",
               "2.00000000 view 40.00000 50.00000 60.00000",
               "3.00000000 eyes"}),
    },
    {
        // Tracking starts at 0.1 and runs /L0.2 seconds. The double sum 0.1 + 0.2 is
        // 0.3000000000000000444 (the exact sum of the two doubles, 0.30000000000000001665,
        // lies halfway between two doubles and rounds to the even one). The second block's
        // time text 0.30000000000000004 reads as that same double, so the record there is
        // within the tracking time and tracking goes on; the exact sum, which 64-bit
        // mantissas hold, is smaller and would stop it at 0.3. It stops at 0.4, where the
        // projectile has no record.
        "TrackingTimeSumRoundedUp",
        {"/T", "/L0.2"},
        Lines({"# no areas"}),
        Lines({"block {",
               " time 0.100000;",
               " updateentity {",
               "  entity 1;",
               "  origin_x 0.000000;",
               "  origin_y 0.000000;",
               "  origin_z 0.000000;",
               "  frame 107;",
               " }",
               " updateentity {",
               "  entity 300;",
               "  origin_x 10.000000;",
               "  origin_y 0.000000;",
               "  origin_z 0.000000;",
               "  model progs/missile.mdl",
               " }",
               "}",
               "block {",
               " time 0.300000000000000044;",
               " updateentity {",
               "  entity 300;",
               "  origin_x 20.000000;",
               "  model progs/missile.mdl",
               " }",
               "}",
               "block {",
               " time 0.400000;",
               "}"}),
        Lines({"Projectile tracking time set to 0.20"}),
        Lines({"0.10000000 view e300",
               "0.40000000 view e1"}),
    },
    {
        // 378844875104701800000000 lies 10752 above the midpoint between the doubles
        // 0x1.40e4e327b6364p+78 and 0x1.40e4e327b6365p+78 (2^26 apart), so it reads as the
        // upper one. Rounded first to a 64-bit mantissa (steps of 2^15) it lands on the
        // midpoint itself, which then rounds to the even, lower double. Written
        // 3788448751047018e8, as the box's corner is, a reader may form the product
        // 3788448751047018 * 10^8 in floating point: on the x87 that rounds twice. The focus
        // position is the same number written out in full, so it lies on the box's face:
        // inside.
        "NumberReadOntoTheBoxFace",
        {},
        Lines({"P (1,2,3)",
               "C (0,0,0) (3788448751047018e8,10,10)"}),
        Lines({"block {",
               " time 1.000000;",
               " updateentity {",
               "  entity 1;",
               "  origin_x 378844875104701800000000.000000;",
               "  origin_y 5.000000;",
               "  origin_z 5.000000;",
               " }",
               "}"}),
        "",
        Lines({"1.00000000 stay 1.00000 2.00000 3.00000"}),
    },
};

class Precision : public testing::TestWithParam<PrecisionCase> {};

TEST_P(Precision, GivesTheDoubleResult)
{
    const PrecisionCase& c = GetParam();
    ScratchDir scratch;
    WriteFile(scratch / "level.zdf", c.AreaFile);
    WriteFile(scratch / "demo.ls", c.LsFile);
    std::vector<std::string> arguments{"demo.ls", "out.cam", "level.zdf"};
    arguments.insert(arguments.end(), c.Switches.begin(), c.Switches.end());

    ChildEnd result = RunChild({.Program = Program, .Arguments = arguments, .Directory = scratch.Path});

    EXPECT_EQ(result.Output, BannerLines() + c.SwitchLines +
                                  "Writing CAM file out.cam from LS file demo.ls using data "
                                  "from level.zdf...\r\n");
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(ReadFile(scratch / "out.cam").value_or(MissingFile), CamHeader() + c.TimedCamLines);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, Precision, testing::ValuesIn(PrecisionCases),
                         [](const testing::TestParamInfo<PrecisionCase>& info) {
                             return std::string(info.param.Name);
                         });

// A 32-bit program without large-file support cannot even open such a file. The blocks stand
// right across the 2 GiB mark, behind a first line of 2 GiB of NUL characters (a hole in the
// file), which the reader cuts to 255 characters and ignores.
TEST(LargeLsFile, IsReadAcrossTheTwoGibibyteMark)
{
    ScratchDir scratch;
    WriteFile(scratch / "level.zdf", Lines({"P (1,2,3)", "C (0,0,0) (100,100,100)"}));
    const std::uint64_t twoGibibytes = std::uint64_t{1} << 31;
    {
        std::ofstream ls(scratch / "demo.ls", std::ios::binary);
        ls.seekp(static_cast<std::streamoff>(twoGibibytes - 30));
        ls << Lines({"", "block {", " time 1.000000;", " updateentity {", "  entity 1;",
                     "  origin_x 50.000000;", "  origin_y 50.000000;", "  origin_z 50.000000;",
                     " }", "}", "block {", " time 2.500000;", " updateentity {", "  entity 1;",
                     "  origin_x 500.000000;", " }", "}"});
        ASSERT_TRUE(ls.flush()) << "cannot write a sparse file beyond 2 GiB here";
    }

    ChildEnd result = RunChild({.Program = Program, .Arguments = {"demo.ls", "out.cam", "level.zdf"}, .Directory = scratch.Path});

    EXPECT_EQ(result.Output, BannerLines() + "Writing CAM file out.cam from LS file demo.ls "
                                              "using data from level.zdf...\r\n");
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(ReadFile(scratch / "out.cam").value_or(MissingFile),
              CamHeader() + Lines({"1.00000000 stay 1.00000 2.00000 3.00000", "2.50000000 eyes"}));
}

// The distance of every record of another entity is taken, or its taking ends the run:
// with /T or without, for a projectile or not, a record whose distance from the player is
// beyond the Real range ends the run with code 205 and keeps the lines written before it,
// and one far away whose distance stays within the range ends nothing.
struct FarRecordCase {
    const char* Name;
    const char* FocusX;
    const char* OtherX;
    const char* Model; // the other entity's model line
    std::vector<std::string> Switches;
    bool Ends;
};

void PrintTo(const FarRecordCase& c, std::ostream* out)
{
    *out << c.Name;
}

const FarRecordCase FarRecordCases[] = {
    // The difference 2e19 squared is 4e38, beyond 2^127 (about 1.7e38).
    {"BeyondTheRange", "-10000000000000000000", "10000000000000000000", "progs/player.mdl", {}, true},
    {"BeyondTheRangeUnderT", "-10000000000000000000", "10000000000000000000", "progs/player.mdl", {"/T"}, true},
    {"ProjectileBeyondTheRange", "-10000000000000000000", "10000000000000000000", "progs/missile.mdl", {"/T"}, true},
    // 1.2e19 squared is 1.44e38, within the range; the other coordinates beyond 2^61.
    {"FarWithinTheRange", "0", "12000000000000000000", "progs/player.mdl", {}, false},
    {"FarWithinTheRangeUnderT", "0", "12000000000000000000", "progs/missile.mdl", {"/T"}, false},
};

class FarRecord : public testing::TestWithParam<FarRecordCase> {};

TEST_P(FarRecord, EndsTheRunOnlyBeyondTheRange)
{
    const FarRecordCase& c = GetParam();
    ScratchDir scratch;
    WriteFile(scratch / "level.zdf", Lines({"P (1,2,3)", "C (-100,-100,-100) (100,100,100)"}));
    std::string focusX = std::string("  origin_x ") + c.FocusX + ".000000;";
    std::string otherX = std::string("  origin_x ") + c.OtherX + ".000000;";
    std::string model = std::string("  model \"") + c.Model + "\"";
    WriteFile(scratch / "demo.ls",
              Lines({"block {", " time 1.000000;", " updateentity {", "  entity 1;",
                     "  origin_x 50.000000;", " }", "}", "block {", " time 2.000000;",
                     " updateentity {", "  entity 1;", focusX.c_str(), " }", " updateentity {",
                     "  entity 7;", otherX.c_str(), model.c_str(), " }", "}"}));
    std::vector<std::string> arguments{"demo.ls", "out.cam", "level.zdf"};
    arguments.insert(arguments.end(), c.Switches.begin(), c.Switches.end());

    ChildEnd result = RunChild({.Program = Program, .Arguments = arguments, .Directory = scratch.Path});

    std::string progress = "Writing CAM file out.cam from LS file demo.ls using data from level.zdf...\r\n";
    std::string camLines = CamHeader() + Lines({"1.00000000 stay 1.00000 2.00000 3.00000"});
    if (c.Ends) {
        EXPECT_EQ(result.Output, BannerLines() + progress +
                                      "Runtime error 205 at Real arithmetic.\r\n");
        EXPECT_EQ(result.Status, 205);
    } else {
        EXPECT_EQ(result.Output, BannerLines() + progress);
        EXPECT_EQ(result.Status, 0);
    }
    EXPECT_EQ(ReadFile(scratch / "out.cam").value_or(MissingFile), camLines);
}

INSTANTIATE_TEST_SUITE_P(Distances, FarRecord, testing::ValuesIn(FarRecordCases),
                         [](const testing::TestParamInfo<FarRecordCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [gtest options] PROGRAM\n", argv[0]);
        return 2;
    }
    // The program runs in scratch directories: its name must not depend on this one.
    Program = std::filesystem::absolute(argv[1]).string();
    return RUN_ALL_TESTS();
}

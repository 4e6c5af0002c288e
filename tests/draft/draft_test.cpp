// lensdraft and the draft's functions: generated levels whose rooms are known, the example,
// demos no area can be drafted from, bad LS files, and the file it will not write over.
#include "../map/map_fixture.h"
#include "../support/demo_generator.h"
#include "walked_level.h"

#include "draft/draft_api.h"
#include "draft/draft_figures.h"
#include "draft/draft_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The scratch directory is the child's working directory, so bare names such as "demo.ls" and
// "draft.zdf" in the arguments mean the files the tests write and read back there.
ChildEnd RunLensdraftIn(const ScratchDir& scratch, const std::vector<std::string>& arguments)
{
    return RunChild({.Program = LENSDRAFT_PROGRAM, .Arguments = arguments, .Directory = scratch.Path});
}

// Two opposite corners, x, y, z in each. Low must not exceed High on any axis: the corners are
// taken as written, and a box with them swapped would hold no point.
struct Box {
    double Low[3];
    double High[3];
};

// The C lines of an area file as the draft writes them: "C (x,y,z) (x,y,z)".
std::vector<Box> BoxesOf(const std::string& text)
{
    std::vector<Box> boxes;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        Box box{};
        // Six conversions mean a whole C line. A P line differs at the first letter and converts
        // none, so it is passed over. The carriage return that getline leaves at the end comes
        // after the last number and does no harm.
        if (std::sscanf(line.c_str(), "C (%lf,%lf,%lf) (%lf,%lf,%lf)", &box.Low[0], &box.Low[1],
                        &box.Low[2], &box.High[0], &box.High[1], &box.High[2]) == 6)
            boxes.push_back(box);
    }
    return boxes;
}

// The faces belong to the box, so a point on a face shared by two boxes is in both. With no boxes
// the answer is false, which makes a draft without C lines fail at the first room checked.
bool InSomeBox(const std::vector<Box>& boxes, const double p[3])
{
    for (const Box& b : boxes)
        if (b.Low[0] <= p[0] && p[0] <= b.High[0] && b.Low[1] <= p[1] && p[1] <= b.High[1] &&
            b.Low[2] <= p[2] && p[2] <= b.High[2])
            return true;
    return false;
}

// The focus entity's positions in a generated demo, whose records are written whole.
std::vector<std::array<double, 3>> FocusPositions(const std::string& ls)
{
    std::vector<std::array<double, 3>> positions;
    // The semicolon and line end are part of the mark, so entity 10 or 12 is not taken for entity
    // 1.
    const std::string mark = "  entity 1;\r\n";
    for (std::size_t at = ls.find(mark); at != std::string::npos; at = ls.find(mark, at + 1)) {
        std::array<double, 3> p{};
        // The three origins must follow the entity line directly, in the order x, y, z. A record
        // that leaves one out is skipped, not completed from an earlier one. White space in the
        // format matches any run of blanks and line ends.
        if (std::sscanf(ls.c_str() + at + mark.size(),
                        "  origin_x %lf;\r\n  origin_y %lf;\r\n  origin_z %lf;", &p[0], &p[1], &p[2]) == 3)
            positions.push_back(p);
    }
    return positions;
}

// The goals shared by the generated and the walked levels. They are EXPECTs, so one run reports
// each goal that is missed instead of stopping at the first.
void ExpectGoals(const DraftFigures& f)
{
    EXPECT_GE(Share(f.Inside, f.Time), 0.9);
    EXPECT_GE(Share(f.StayNear, f.StayTime), 0.9);
    EXPECT_GE(Share(f.StayInFrame, f.StayTime), 0.95);
    EXPECT_GE(MedianShot(f), 2);
}

// Name becomes the last part of the test's name, so it may hold only letters, digits and
// underscores and must differ from the others. Seed and Rooms go into the DemoPlan.
struct Level {
    const char* Name;
    std::uint64_t Seed;
    long Rooms;
};

class GeneratedLevel : public testing::TestWithParam<Level> {};

// The generator's rooms are squares of 512 on a pitch of 640 from (-2048, -2048); the focus
// entity walks from the middle of one to the middle of a neighbour.
TEST_P(GeneratedLevel, TheDraftCoversTheRoomsEnteredMeetsTheGoalsAndLensmithRunsClean)
{
    DemoPlan plan;
    plan.Seed = GetParam().Seed;
    plan.Areas = GetParam().Rooms;
    plan.Blocks = 12000;
    GeneratedDemo demo = GenerateDemo(plan);
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", demo.LsFile);

    ChildEnd drafted = RunLensdraftIn(scratch, {"demo.ls", "draft.zdf"});
    // An ASSERT, since the file read next means nothing after a failed run.
    ASSERT_EQ(drafted.Status, 0) << drafted.Output;
    std::string text = ReadFile(scratch / "draft.zdf").value_or("");
    DraftFile direct = DraftFromDemo(demo.LsFile, 1);
    ASSERT_EQ(direct.Status, 0) << direct.Error;
    EXPECT_EQ(direct.Bytes, text) << "the module and the program draft the same bytes";
    ExpectGoals(direct.Figures);

    std::vector<Box> boxes = BoxesOf(text);
    for (const auto& p : FocusPositions(demo.LsFile)) {
        // Finds the middle of the room whose cell holds the position. For x = -1600, (-1600 +
        // 2048) / 640 is 0.7, floored to 0, so the middle is -2048 + 256 = -1792. The height stays
        // the entity's own.
        double room[3] = {std::floor((p[0] + 2048) / 640) * 640 - 2048 + 256,
                          std::floor((p[1] + 2048) / 640) * 640 - 2048 + 256, p[2]};
        double inRoom[3] = {p[0] - room[0], p[1] - room[1], 0};
        // A cell is 640 wide and its room 512, so 128 lie between rooms. x = -1600 is 192 from the
        // middle at -1792 and counts; x = -1500 is 292 from it, in the gap, and is left out.
        if (std::fabs(inRoom[0]) <= 256 && std::fabs(inRoom[1]) <= 256) {
            // The room's middle is looked up, not the entity's position, so a box that covers only
            // the edge the entity crossed is not enough.
            ASSERT_TRUE(InSomeBox(boxes, room)) << "room at " << room[0] << ", " << room[1];
        }
    }

    // The draft must also serve the other two programs as their area file. Their output is
    // searched besides the status, so a complaint from a run that ends in 0 still fails the test.
    ChildEnd cam = RunLensmithIn(scratch, {"demo.ls", "demo.cam", "draft.zdf"});
    EXPECT_EQ(cam.Status, 0) << cam.Output;
    EXPECT_EQ(cam.Output.find("Error"), std::string::npos) << cam.Output;
    ChildEnd map = RunLensmapIn(scratch, {"demo.ls", "draft.zdf", "map.svg"});
    EXPECT_EQ(map.Status, 0) << map.Output;
    EXPECT_EQ(map.Output.find("never enters"), std::string::npos) << map.Output;
    EXPECT_EQ(map.Output.find("overlap"), std::string::npos) << map.Output;
    EXPECT_EQ(map.Output.find("inside none of its areas"), std::string::npos) << map.Output;
}

// At most a tenth of the shots under 1 s.
TEST_P(GeneratedLevel, AtMostATenthOfTheShotsLastUnderOneSecond)
{
    DemoPlan plan;
    plan.Seed = GetParam().Seed;
    plan.Areas = GetParam().Rooms;
    plan.Blocks = 12000;
    // Uses the module alone, without a child process; the test above already holds the program to
    // the same bytes.
    DraftFile draft = DraftFromDemo(GenerateDemo(plan).LsFile, 1);
    ASSERT_EQ(draft.Status, 0) << draft.Error;
    EXPECT_LE(ShareOfShotsUnder(draft.Figures, 1), 0.1);
}

// Both TEST_P bodies run for each of the three levels, which makes six tests.
INSTANTIATE_TEST_SUITE_P(Levels, GeneratedLevel,
                         testing::Values(Level{"nine_rooms", 11, 9}, Level{"sixteen_rooms", 3, 16},
                                         Level{"twenty_five_rooms", 29, 25}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Levels of rooms on floors at several heights, joined by ramped corridors, walked by an
// entity that runs, jumps and waits: every room it entered lies in some box, and the draft
// meets every goal.
class WalkedLevels : public testing::TestWithParam<std::uint64_t> {};

TEST_P(WalkedLevels, TheDraftCoversTheRoomsEnteredAndMeetsEveryGoal)
{
    WalkedLevel level = WalkLevel(GetParam(), 8, 600);
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", level.LsFile);
    ChildEnd drafted = RunLensdraftIn(scratch, {"demo.ls", "draft.zdf"});
    ASSERT_EQ(drafted.Status, 0) << drafted.Output;
    std::string text = ReadFile(scratch / "draft.zdf").value_or("");
    DraftFile direct = DraftFromDemo(level.LsFile, 1);
    ASSERT_EQ(direct.Status, 0) << direct.Error;
    EXPECT_EQ(direct.Bytes, text);
    ExpectGoals(direct.Figures);
    EXPECT_LE(ShareOfShotsUnder(direct.Figures, 1), 0.1);

    std::vector<Box> boxes = BoxesOf(text);
    for (const auto& p : FocusPositions(level.LsFile))
        for (std::size_t r = 0; r < level.Rooms.size(); ++r) {
            const WalkedRoom& room = level.Rooms[r];
            // Only the height of this point is used below: 24 above the room's floor.
            double centre[3] = {(room.Low[0] + room.High[0]) / 2, (room.Low[1] + room.High[1]) / 2,
                                room.Low[2] + 24};
            // The position must be at least 96 inside the walls: in a room from 0 to 512, x counts
            // from 96 to 416. Positions in a doorway or at the edge ask nothing of the draft.
            bool inRoom = p[0] >= room.Low[0] + 96 && p[0] <= room.High[0] - 96 &&
                          p[1] >= room.Low[1] + 96 && p[1] <= room.High[1] - 96;
            // Within 1 of the standing height, so positions in mid-jump or at another floor's
            // height are left out. Here the entity's own position has to be in a box, not the
            // room's middle.
            if (inRoom && std::fabs(p[2] - centre[2]) < 1) {
                ASSERT_TRUE(InSomeBox(boxes, p.data())) << "room " << r << " at " << p[0] << ", " << p[1];
            }
        }

    ChildEnd cam = RunLensmithIn(scratch, {"demo.ls", "demo.cam", "draft.zdf"});
    EXPECT_EQ(cam.Status, 0) << cam.Output;
    EXPECT_EQ(cam.Output.find("Error"), std::string::npos) << cam.Output;
    ChildEnd map = RunLensmapIn(scratch, {"demo.ls", "draft.zdf", "map.svg"});
    EXPECT_EQ(map.Status, 0) << map.Output;
    EXPECT_EQ(map.Output.find("never enters"), std::string::npos) << map.Output;
    EXPECT_EQ(map.Output.find("overlap"), std::string::npos) << map.Output;
}

// No name function is given, so the tests are numbered from 0: seed 1 is test 0 and seed 4 is test
// 3.
INSTANTIATE_TEST_SUITE_P(Seeds, WalkedLevels, testing::Values(1, 2, 3, 4));

// A file that cannot be read gives an empty text here, not a failure of its own.
std::string ExampleFile(const std::string& name)
{
    return ReadFile(std::string(LENSMITH_SOURCE_DIR) + "/examples/" + name).value_or("");
}

TEST(Draft, OnTheExampleFramesTheEntityAsWellAsTheLevelFileWithShotsAsLong)
{
    std::string ls = ExampleFile("demo.ls");
    DraftFile draft = DraftFromDemo(ls, 1);
    ASSERT_EQ(draft.Status, 0) << draft.Error;
    ::Run run;
    // The same entity that DraftFromDemo is given above, so both sets of figures follow one entity
    // through one demo.
    run.Settings.FocusText = "1";
    DemoSource source{"demo.ls", ls, true};
    DraftFigures level = FigureDraft(run, std::span<const DemoSource>(&source, 1), ExampleFile("level.zdf"));
    const DraftFigures& f = draft.Figures;
    EXPECT_GE(Share(f.StayInFrame, f.StayTime), Share(level.StayInFrame, level.StayTime));
    // Measured against the whole time as well, because the share of the stay time alone rewards
    // short stays: 10 in frame out of 10 stayed is 1, but out of 100 in all it is 0.1.
    EXPECT_GE(Share(f.StayInFrame, f.Time), Share(level.StayInFrame, level.Time));
    EXPECT_GE(MedianShot(f), MedianShot(level));
    EXPECT_GE(Share(f.Inside, f.Time), 0.9);
}

TEST(Draft, TheTextEndsEveryLineInCrLfAndIsTheSameTwice)
{
    std::string ls = ExampleFile("demo.ls");
    DraftFile first = DraftFromDemo(ls, 1);
    DraftFile second = DraftFromDemo(ls, 1);
    EXPECT_EQ(first.Bytes, second.Bytes);
    // Stops on an empty text, where size() - 2 below would wrap round and make substr throw.
    ASSERT_FALSE(first.Bytes.empty());
    EXPECT_EQ(first.Bytes.substr(first.Bytes.size() - 2), "\r\n");
    for (std::size_t at = first.Bytes.find('\n'); at != std::string::npos;
         at = first.Bytes.find('\n', at + 1))
        EXPECT_EQ(first.Bytes[at - 1], '\r');
}

TEST(Draft, ACameraPlacedForTheExampleHallKeepsItsEntityNearAndInFrame)
{
    // The area is counted from 0 here, while messages count from 1: asking for 9 below is answered
    // with "no area 10".
    CameraPlacement placed = PlaceCameraForArea(ExampleFile("demo.ls"), ExampleFile("level.zdf"), 0, 1);
    ASSERT_EQ(placed.Status, 0) << placed.Error;
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(placed.StayLine.rfind("P (", 0), 0u) << placed.StayLine;
    const CameraFigures& after = placed.After.Figures;
    const CameraFigures& before = placed.Before.Figures;
    // The hall and the corridor share the P line: the time in either counts.
    EXPECT_EQ(after.Time, before.Time);
    // Without this, a time of 0 would let the two shares below pass with nothing measured.
    EXPECT_GT(after.Time, 0);
    EXPECT_GE(after.Near, 0.9 * after.Time);
    EXPECT_GE(after.InFrame, 0.95 * after.Time);
    EXPECT_GE(after.InFrame, before.InFrame);
    // Inside the hall or the corridor.
    const Vec3& s = placed.After.Stay;
    // The bounds of the two boxes are written out here, not read from level.zdf, so a change to
    // those boxes in the example has to be made here too.
    bool hall = s.x >= 0 && s.x <= 256 && s.y >= 0 && s.y <= 512 && s.z >= 0 && s.z <= 128;
    bool corridor = s.x >= 256 && s.x <= 600 && s.y >= 200 && s.y <= 300 && s.z >= 0 && s.z <= 96;
    EXPECT_TRUE(hall || corridor) << placed.StayLine;

    CameraPlacement none = PlaceCameraForArea(ExampleFile("demo.ls"), ExampleFile("level.zdf"), 9, 1);
    EXPECT_EQ(none.Status, 1);
    EXPECT_EQ(none.Error, "Error: The area file has no area 10");
}

// An LS text that yields no draft, and the exact last line lensdraft must print for it. Name is
// the test's suffix.
struct Refusal {
    const char* Name;
    std::string Demo;
    std::string Line;
};

class DemoWithoutDraft : public testing::TestWithParam<Refusal> {};

TEST_P(DemoWithoutDraft, GivesItsLineAndWritesNothing)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", GetParam().Demo);
    ChildEnd outcome = RunLensdraftIn(scratch, {"demo.ls", "draft.zdf"});
    EXPECT_EQ(outcome.Status, 1) << outcome.Output;
    EXPECT_EQ(LastLine(outcome.Output), GetParam().Line);
    // The draft file must not exist at all; an empty one would fail here too.
    EXPECT_FALSE(ReadFile(scratch / "draft.zdf").has_value());
    // A bad LS file gives the line lensmith gives.
    if (GetParam().Line.find("drafted") == std::string::npos) {
        // A small area file with one camera and one box, so that lensmith has areas to work with
        // and the demo is what stops it.
        WriteFile(scratch / "level.zdf", CrLf({"P (1,2,3)", "C (0,0,0) (9,9,9)"}));
        ChildEnd lensmith = RunLensmithIn(scratch, {"demo.ls", "demo.cam", "level.zdf"});
        EXPECT_EQ(LastLine(lensmith.Output), GetParam().Line);
    }
}

// Entity 1 has the same numbers in both blocks; the second block adds only entity 2.
const std::string Still = LsBlock("1.000000", {{"1", 20, 10, 10, {}}}) +
                          LsBlock("2.000000", {{"1", 20, 10, 10, {}}, {"2", 50, 10, 10, {}}});
// Entity 2 changes between the blocks, so there is movement in the demo, but none of it is entity
// 1's.
const std::string Unseen = LsBlock("1.000000", {{"2", 20, 10, 10, {}}}) +
                           LsBlock("2.000000", {{"2", 90, 10, 10, {}}});

// "12,5" fails because TextToReal stops at the comma with text left over, and ParseNumber's
// message quotes the whole text. Its block follows a good one, so the failure comes partway
// through the file.
INSTANTIATE_TEST_SUITE_P(
    Demos, DemoWithoutDraft,
    testing::Values(
        Refusal{"still", Still, "Error: Entity 1 never moves in the demo, so no area can be drafted"},
        Refusal{"unseen", Unseen,
                "Error: Entity 1 never appears in the demo, so no area can be drafted"},
        Refusal{"no_block", CrLf({"serverversion 15;"}), "Error: No block found in LS file"},
        Refusal{"bad_coordinate",
                LsBlock("1.000000", {{"1", 20, 10, 10, {}}}) +
                    CrLf({"block {", " time 2.000000;", " updateentity {", "  entity 1;",
                          "  origin_x 12,5;", " }", "}"}),
                "Error: Number expected - 12,5"},
        Refusal{"cut_short", LsBlock("1.000000", {{"1", 20, 10, 10, {}}}) +
                                 CrLf({"block {", " time 2.000000;", " updateentity {"}),
                "Error: Unexpected end of LS file"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Lensdraft, KeepsAnExistingFileWithoutForceAndReplacesItWithForce)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", ExampleFile("demo.ls"));
    WriteFile(scratch / "draft.zdf", "my own areas\r\n");
    ChildEnd kept = RunLensdraftIn(scratch, {"demo.ls", "draft.zdf"});
    EXPECT_EQ(kept.Status, 1);
    EXPECT_EQ(LastLine(kept.Output), "Error: draft file draft.zdf exists; give --force to write over it");
    EXPECT_EQ(ReadFile(scratch / "draft.zdf"), "my own areas\r\n");

    ChildEnd forced = RunLensdraftIn(scratch, {"demo.ls", "draft.zdf", "--force"});
    EXPECT_EQ(forced.Status, 0) << forced.Output;
    // Equal to a fresh draft byte for byte, so nothing of the old text is left behind.
    EXPECT_EQ(ReadFile(scratch / "draft.zdf"), DraftFromDemo(ExampleFile("demo.ls"), 1).Bytes);
    EXPECT_NE(forced.Output.find("Wrote "), std::string::npos);

    // --force gives leave to replace an old draft, but not the demo being read.
    ChildEnd same = RunLensdraftIn(scratch, {"demo.ls", "demo.ls", "--force"});
    EXPECT_EQ(same.Status, 1);
    EXPECT_EQ(LastLine(same.Output), "Error: draft file is one of the LS files");

    // A wrong command line ends in 2, a refusal in 1.
    ChildEnd usage = RunLensdraftIn(scratch, {"demo.ls"});
    EXPECT_EQ(usage.Status, 2);
    EXPECT_NE(usage.Output.find("USAGE: LENSDRAFT"), std::string::npos);
}

// lensdraft takes the lock lensmith and lensmap take on their outputs, so a draft another
// run holds is left as it is.
TEST(Lensdraft, LeavesADraftAnotherRunHoldsLocked)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", ExampleFile("demo.ls"));
    WriteFile(scratch / "draft.zdf", "held\r\n");
    // Opened without O_CREAT, so the file has to be written first.
    int held = open((scratch / "draft.zdf").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    // LOCK_NB makes the test fail at once if the lock cannot be had, instead of waiting. The lock
    // belongs to this open file, so it stands against the child's own opening of the same path.
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    // With --force, the refusal for an existing file is out of the way and the lock alone can stop
    // the run.
    ChildEnd locked = RunLensdraftIn(scratch, {"demo.ls", "draft.zdf", "--force"});
    close(held);
    EXPECT_EQ(locked.Status, 1);
    EXPECT_EQ(LastLine(locked.Output), "Error: draft file draft.zdf is being written by another run");
    // The old bytes also show that the file was not emptied before the lock was tried.
    EXPECT_EQ(ReadFile(scratch / "draft.zdf"), "held\r\n");
}

// A write cut short by the file size limit leaves no torn draft: a new file is removed, one
// written over with --force is left empty.
TEST(Lensdraft, AFailedWriteLeavesNoTornDraft)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", ExampleFile("demo.ls"));
    // The new file comes first: that pass must start without draft.zdf and leave none. In the
    // other order, the emptied file would still be there and the run without --force would be
    // refused.
    for (bool existing : {false, true}) {
        if (existing)
            WriteFile(scratch / "draft.zdf", "old areas\r\n");
        std::vector<std::string> arguments = {"demo.ls", "draft.zdf"};
        if (existing)
            arguments.push_back("--force");
        ChildRun run{.Program = LENSDRAFT_PROGRAM, .Arguments = arguments, .Directory = scratch.Path};
        // Must stay below the size of the example's draft, or the write would succeed and the
        // status would not be 101.
        run.Limits.FileSize = 100;
        ChildEnd cut = RunChild(run);
        EXPECT_EQ(cut.Status, 101) << cut.Output;
        EXPECT_EQ(LastLine(cut.Output), "Runtime error 101 at writing draft file draft.zdf.");
        std::optional<std::string> left = ReadFile(scratch / "draft.zdf");
        // Comparing the optional with "" asks for a file that exists and is empty; a missing file
        // is not equal to it.
        if (existing)
            EXPECT_EQ(left, "");
        else
            EXPECT_FALSE(left.has_value()) << *left;
    }
}

} // namespace

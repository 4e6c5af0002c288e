// Real failures of the system, end to end on the built program: a full disk, a file size
// limit in the middle of a long run, a CAM file that cannot be created, too few file handles,
// a console that is closed, full or gone. Each must end with its code and a diagnostic line
// that names the failing operation and file, and keep every whole CAM line written before.
#include "child_program.h"
#include "lensmith_version.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include "app/lensmith_run.h"
#include "platform/console.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string Banner = std::string("Lensmith v. ") + LensmithVersion +
                           " for ReMaic\r\nby the Lensmith authors\r\n\r\n";

const std::string Level = "P (100,200,64) V (100,400,0)\r\nC (0,0,0) (256,512,128)\r\n";

// One block with the player inside the level's box at the given time text.
std::string Block(const std::string& time, const std::string& x)
{
    return "block {\r\n time " + time + ";\r\n updateentity {\r\n  entity 1;\r\n  origin_x " + x +
           ";\r\n  origin_y 10.000000;\r\n  origin_z 10.000000;\r\n }\r\n}\r\n";
}

std::string Header()
{
    return std::string("# created by Lensmith - ") + LensmithHomePage + "\r\n0 view e1\r\n0 eyes\r\n";
}

const std::string InBoxLines = "1.00000000 stay 100.00000 200.00000 64.00000\r\n"
                               "1.00000000 view 100.00000 400.00000 0.00000\r\n";

std::string Progress(const std::string& cam)
{
    return "Writing CAM file " + cam + " from LS file demo.ls using data from level.zdf...\r\n";
}

// A demo whose player goes in and out of the box every block: three CAM lines for every two
// blocks, some 170 kB of CAM lines in all.
std::string LongDemo()
{
    std::string ls;
    for (int block = 0; block < 5000; ++block)
        ls += Block(std::to_string(block) + ".500000", block % 2 ? "-50.000000" : "50.000000");
    return ls;
}

class RealFaults : public ::testing::Test {
protected:
    ScratchDir Scratch;

    void SetUp() override
    {
        WriteFile(Scratch / "demo.ls", Block("1.000000", "10.000000"));
        WriteFile(Scratch / "level.zdf", Level);
    }

    ChildEnd Run(std::vector<std::string> arguments)
    {
        ChildRun run{.Program = LENSMITH_PROGRAM};
        run.Arguments = std::move(arguments);
        run.Directory = Scratch.Path;
        return RunChild(run);
    }

    ChildEnd Run(ChildRun run)
    {
        run.Directory = Scratch.Path;
        return RunChild(run);
    }
};

TEST_F(RealFaults, CamFileOnAFullDisk)
{
    ChildEnd end = Run({"demo.ls", "/dev/full", "level.zdf"});
    EXPECT_EQ(end.Status, 101);
    EXPECT_EQ(end.Output,
              Banner + Progress("/dev/full") + "Runtime error 101 at writing CAM file /dev/full.\r\n");
}

// The limit falls inside a line of the second piece the CAM file is handed over in: the file
// keeps exactly the whole lines that fit.
TEST_F(RealFaults, FileSizeLimitInTheMiddleOfALongRun)
{
    WriteFile(Scratch / "demo.ls", LongDemo());
    ChildEnd clean = Run({"demo.ls", "clean.cam", "level.zdf"});
    ASSERT_EQ(clean.Status, 0);
    std::string full = ReadFile(Scratch / "clean.cam").value();
    ASSERT_GT(full.size(), 150000u);

    const rlim_t limit = 100000;
    ChildRun run{.Program = LENSMITH_PROGRAM};
    run.Arguments = {"demo.ls", "out.cam", "level.zdf"};
    run.Limits.FileSize = limit;
    ChildEnd end = Run(run);
    EXPECT_EQ(end.Status, 101);
    EXPECT_EQ(end.Output,
              Banner + Progress("out.cam") + "Runtime error 101 at writing CAM file out.cam.\r\n");
    std::string kept = ReadFile(Scratch / "out.cam").value();
    std::size_t lastLineEnd = full.rfind('\n', limit - 1) + 1;
    EXPECT_EQ(kept.size(), lastLineEnd);
    EXPECT_TRUE(kept == full.substr(0, lastLineEnd)) << "the kept lines are not those of the run";
}

// As the user nobody when the tests run as root, in a directory that user can reach and
// write: the CAM file's own mode must refuse it.
TEST_F(RealFaults, ReadOnlyCamFileIsNotTouched)
{
    if (std::string problem = UnprivilegedRunProblem(); !problem.empty())
        GTEST_SKIP() << problem;
    ScratchDir open(ScratchReach::Everyone);
    WriteFile(open / "demo.ls", Block("1.000000", "10.000000"));
    WriteFile(open / "level.zdf", Level);
    WriteFile(open / "out.cam", "# created by Lensmith - old lines\r\n");
    chmod((open / "out.cam").c_str(), 0444);
    ChildEnd end = RunChild({.Program = LENSMITH_PROGRAM,
                             .Arguments = {"demo.ls", "out.cam", "level.zdf"},
                             .Directory = open.Path,
                             .Unprivileged = true});
    ASSERT_EQ(end.Failure, "");
    EXPECT_EQ(end.Status, 5);
    EXPECT_EQ(end.Output, Banner + "Runtime error 005 at creating CAM file out.cam.\r\n");
    EXPECT_EQ(ReadFile(open / "out.cam"), "# created by Lensmith - old lines\r\n");
}

TEST_F(RealFaults, CamFileThatCannotBeCreated)
{
    mkdir((Scratch / "folder").c_str(), 0755);
    struct Case {
        std::string Cam;
        int Status;
        std::string Location;
    } cases[] = {
        {"missing/out.cam", 3, "creating CAM file missing/out.cam"}, // no such directory
        {"demo.ls/out.cam", 3, "creating CAM file demo.ls/out.cam"}, // a file, not a directory
        {"folder", 5, "creating CAM file folder"},                    // a directory
        {"", 3, "creating a CAM file of no name"},                    // names no path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("CAM file name \"" + c.Cam + "\"");
        ChildEnd end = Run({"demo.ls", c.Cam, "level.zdf"});
        EXPECT_EQ(end.Status, c.Status);
        EXPECT_EQ(end.Output, Banner + "Runtime error 00" + std::to_string(c.Status) + " at " +
                                   c.Location + ".\r\n");
    }
    EXPECT_EQ(ReadFile(Scratch / "demo.ls"), Block("1.000000", "10.000000"));
}

// With room for one file or two, the open that finds no handle names its file. (With none
// the program's libraries cannot be loaded; the in-process test below covers that.)
TEST_F(RealFaults, TooManyOpenFiles)
{
    struct Case {
        rlim_t Handles;
        std::string Console;
    } cases[] = {
        {4, "Runtime error 004 at opening area file level.zdf.\r\n"},
        {5, "Runtime error 004 at creating CAM file out.cam.\r\n"},
        {6, Progress("out.cam")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("open files limit " + std::to_string(c.Handles));
        unlink((Scratch / "out.cam").c_str());
        ChildRun run{.Program = LENSMITH_PROGRAM};
        run.Arguments = {"demo.ls", "out.cam", "level.zdf"};
        run.Limits.OpenFiles = c.Handles;
        ChildEnd end = Run(run);
        EXPECT_EQ(end.Status, c.Handles < 6 ? 4 : 0);
        EXPECT_EQ(end.Output, Banner + c.Console);
        if (c.Handles < 6) {
            EXPECT_FALSE(ReadFile(Scratch / "out.cam").has_value());
        } else {
            EXPECT_EQ(ReadFile(Scratch / "out.cam"), Header() + InBoxLines);
        }
    }
}

// The banner is the first write, so a console that takes nothing ends the run before any
// file is created.
TEST_F(RealFaults, ConsoleClosedFullOrGone)
{
    for (ChildOutput kind : {ChildOutput::Closed, ChildOutput::DevFull, ChildOutput::DeadPipe}) {
        SCOPED_TRACE("console kind " + std::to_string(static_cast<int>(kind)));
        unlink((Scratch / "out.cam").c_str());
        ChildRun run{.Program = LENSMITH_PROGRAM};
        run.Arguments = {"demo.ls", "out.cam", "level.zdf"};
        run.Output = kind;
        ChildEnd end = Run(run);
        EXPECT_EQ(end.Status, 101);
        EXPECT_FALSE(ReadFile(Scratch / "out.cam").has_value());
    }
}

// Without a free handle the existence test cannot open the LS file, but it exists: the run
// must say that too many files are open, not that the file does not exist. The run is made
// in a child of this process, whose libraries are already loaded, with the three standard
// handles and not one more.
TEST_F(RealFaults, NoHandleLeftForTheExistenceTest)
{
    std::vector<std::string> arguments = {Scratch / "demo.ls", Scratch / "out.cam",
                                          Scratch / "level.zdf"};
    ChildEnd end = RunChild({.Limits = {.OpenFiles = 3},
                             .InProcess = [&arguments] {
                                 RedirectConsole(STDOUT_FILENO);
                                 return RunLensmith(arguments);
                             }});
    ASSERT_EQ(end.Failure, "");
    EXPECT_EQ(end.Status, 4);
    EXPECT_EQ(end.Output, Banner + "Runtime error 004 at opening LS file " + Scratch / "demo.ls" + ".\r\n");
    EXPECT_FALSE(ReadFile(Scratch / "out.cam").has_value());
}

} // namespace

// What guards the user's file under the output's name, for lensmith's CAM file and lensmap's
// pictures alike: the test of a foreign file reads the file the run has opened and locked, so
// that a file put under the name while the run opens its inputs or reads them is kept; a
// picture the run made is removed while its lock is still held, also where a link that led
// nowhere had it made; and a stop while lensmap checks and draws leaves no picture. The fault
// injector's actions stand for another process at work at a chosen moment of the run.
#include "app/lensmith_run.h"
#include "map/map_run.h"
#include "platform/console.h"
#include "platform/faults.h"
#include "platform/process.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string Level = "P (100,200,64) V (100,400,0)\r\nC (0,0,0) (256,512,128)\r\n"
                          "P (800,260,120)\r\nO (900,260,40) 150\r\n";
const std::string HandMade = "hand-made, keep me\r\n";

std::string Demo(int blocks)
{
    std::string ls;
    for (int block = 0; block < blocks; ++block)
        ls += "block {\r\n time " + std::to_string(block) + ".5;\r\n updateentity {\r\n"
              "  entity 1;\r\n  origin_x " + std::to_string(block % 2 ? 100 : 850) + ";\r\n"
              "  origin_y 260;\r\n  origin_z 60;\r\n }\r\n}\r\n";
    return ls;
}

struct Outcome {
    int Status = 0;
    std::string Console;
    bool Fired = false;
    long StopChecks = 0;
    long Writes = 0;
};

// The file the action writes, as an editor that saves in place does.
std::string Target;
long ActionHolds = 0; // the action found the file locked by the run

void WriteHandMade()
{
    int handle = open(Target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (handle < 0)
        return;
    // The editor takes no lock, but the test notes whether the run holds one.
    int probe = open(Target.c_str(), O_RDONLY);
    if (probe >= 0) {
        if (flock(probe, LOCK_EX | LOCK_NB) != 0)
            ++ActionHolds;
        close(probe);
    }
    [[maybe_unused]] ssize_t written = write(handle, HandMade.data(), HandMade.size());
    close(handle);
}

class OutputGuard : public ::testing::Test {
protected:
    ScratchDir Scratch;

    void SetUp() override
    {
        WriteFile(Scratch / "demo.ls", Demo(300));
        WriteFile(Scratch / "level.zdf", Level);
        ActionHolds = 0;
    }
    void TearDown() override { DisarmFaults(); }

    Outcome Run(bool map, const std::string& output, const PlatformFault& fault)
    {
        std::string consoleName = Scratch / "console";
        int console = open(consoleName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        RedirectConsole(console);
        PrepareProcess();
        StopRequest = 0;
        ArmFault(fault);
        Outcome outcome;
        if (map)
            outcome.Status = RunLensmap(std::vector<std::string>{Scratch / "demo.ls", Scratch / "level.zdf", output});
        else
            outcome.Status = RunLensmith(std::vector<std::string>{Scratch / "demo.ls", output, Scratch / "level.zdf"});
        outcome.Fired = FaultFired();
        outcome.StopChecks = CountedOperations(PlatformOperation::StopCheck);
        outcome.Writes = CountedOperations(PlatformOperation::Write);
        DisarmFaults();
        StopRequest = 0;
        PrepareProcess();
        RedirectConsole(-1);
        close(console);
        outcome.Console = ReadFile(consoleName).value_or("");
        return outcome;
    }
};

struct Program {
    bool Map;
    const char* Output;
    const char* Kind;
    const char* Name;
};
const Program Programs[] = {
    {false, "out.cam", "CAM file", "Lensmith"},
    {true, "map.svg", "SVG file", "Lensmap"},
    {true, "map.html", "HTML file", "Lensmap"},
};

// The name is free when the run looks at it; the file appears while the run opens its inputs
// (the first open), or, for lensmap, while it reads the area file and the demo.
TEST_F(OutputGuard, AFilePutUnderTheNameAfterItsTestIsKept)
{
    for (const Program& program : Programs) {
        for (PlatformOperation when : {PlatformOperation::Open, PlatformOperation::Read}) {
            if (!program.Map && when == PlatformOperation::Read)
                continue; // lensmith empties the CAM file before it reads
            SCOPED_TRACE(std::string(program.Output) +
                         (when == PlatformOperation::Open ? ", while the inputs open"
                                                          : ", while the inputs are read"));
            Target = Scratch / program.Output;
            unlink(Target.c_str());
            PlatformFault fault{when, 2};
            fault.Action = WriteHandMade;
            ActionHolds = 0;
            Outcome outcome = Run(program.Map, Target, fault);
            EXPECT_TRUE(outcome.Fired);
            EXPECT_EQ(outcome.Status, 1) << outcome.Console;
            std::string line = std::string("Error: ") + program.Kind + " " + Target +
                               " exists and was not written by " + program.Name + "\r\n";
            EXPECT_TRUE(outcome.Console.ends_with(line)) << outcome.Console;
            EXPECT_EQ(ReadFile(Target), HandMade);
            // The run held the file locked while it read.
            if (when == PlatformOperation::Read) {
                EXPECT_EQ(ActionHolds, 1);
            }
        }
    }
}

// A second run on the name, of either program, ends with the lock error while the first
// reads, and leaves the file to it; the first writes its output whole.
TEST_F(OutputGuard, LensmithAndLensmapOnOneNameTakeTheSameLock)
{
    for (const Program& first : Programs) {
        for (const Program& second : Programs) {
            if (std::string(first.Output) == "out.cam" && std::string(second.Output) != "out.cam")
                continue; // the second runs on the first's name below
            SCOPED_TRACE(std::string(first.Map ? "lensmap" : "lensmith") + " first, then " +
                         (second.Map ? "lensmap" : "lensmith") + " on " + first.Output);
            Target = Scratch / first.Output;
            unlink(Target.c_str());
            std::string child = Scratch / "child";
            // The second run is another process, started while the first reads its demo.
            static std::string Command;
            Command = std::string(second.Map ? LENSMAP_PROGRAM : LENSMITH_PROGRAM) + " " +
                      (second.Map ? "demo.ls level.zdf " : "demo.ls ") + Target +
                      (second.Map ? "" : " level.zdf") + " > " + child + "; echo $? >> " + child;
            static std::string Directory;
            Directory = Scratch.Path;
            PlatformFault fault{PlatformOperation::Read, 2};
            fault.Action = [] {
                std::string command = "cd " + Directory + " && " + Command;
                [[maybe_unused]] int status = std::system(command.c_str());
            };
            Outcome outcome = Run(first.Map, Target, fault);
            EXPECT_EQ(outcome.Status, 0) << outcome.Console;
            std::string told = ReadFile(child).value_or("");
            EXPECT_NE(told.find(" is being written by another run\r\n1\n"), std::string::npos) << told;
            std::optional<std::string> output = ReadFile(Target);
            ASSERT_TRUE(output);
            EXPECT_TRUE(output->starts_with(first.Map ? "<" : "# created by Lensmith"));
        }
    }
}

// Writing the picture fails: the file the run made is gone (that it goes while still locked,
// NoOtherRunCanTakeAFailedPictureBeforeItIsRemoved). A name that is a link leading nowhere had the picture made where the
// link leads: that file goes, the link stays.
TEST_F(OutputGuard, AFailedPictureTheRunMadeIsRemovedWhileLockedAlsoBehindALink)
{
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "through a link that leads nowhere" : "by its own name");
        std::string name = Scratch / "map.svg";
        std::string made = link ? Scratch / "drawn.svg" : name;
        unlink(name.c_str());
        unlink(made.c_str());
        if (link) {
            ASSERT_EQ(symlink("drawn.svg", name.c_str()), 0);
        }
        Target = made;
        PlatformFault fault{PlatformOperation::Write, 1, ENOSPC, 100, false};
        Outcome outcome = Run(true, name, fault);
        EXPECT_EQ(outcome.Status, 101) << outcome.Console;
        EXPECT_FALSE(ReadFile(made));
        struct stat info {};
        EXPECT_EQ(lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode), link);
        unlink(name.c_str());
    }
}

// Another run's try at the name at the moment the picture is removed: it finds the name gone
// or the file still locked, never a file it can take and then lose to the removal.
long Removals = 0;
long Takeable = 0;

void TryToTakeTheName()
{
    ++Removals;
    int handle = open(Target.c_str(), O_RDWR);
    if (handle < 0)
        return;
    if (flock(handle, LOCK_EX | LOCK_NB) == 0)
        ++Takeable;
    close(handle);
}

// A picture the run made and then takes back, for a data error, a stop at the last question
// and a failed write, of the SVG, the page and the record: at every removal the picture is
// still locked, and after the run it is gone.
TEST_F(OutputGuard, NoOtherRunCanTakeAFailedPictureBeforeItIsRemoved)
{
    enum Ending { DataError, Stop, WriteFails };
    struct Case {
        const char* Output;
        Ending End;
        int Status;
    };
    const Case Cases[] = {
        {"map.svg", DataError, 1},  {"map.svg", Stop, 130},      {"map.svg", WriteFails, 101},
        {"map.html", DataError, 1}, {"map.html", Stop, 130},     {"map.html", WriteFails, 101},
        {"map.lensrun", Stop, 130}, {"map.lensrun", WriteFails, 101},
    };
    std::string goodDemo = Demo(300);
    for (const Case& test : Cases) {
        SCOPED_TRACE(std::string(test.Output) + (test.End == DataError ? ", a data error"
                                                 : test.End == Stop    ? ", a stop"
                                                                       : ", a failed write"));
        Target = Scratch / test.Output;
        WriteFile(Scratch / "demo.ls",
                  test.End == DataError ? goodDemo + "block {\r\n time x;\r\n}\r\n" : goodDemo);
        // The picture, the record above all, is the run's last write and its last question.
        unlink(Target.c_str());
        Outcome clean = Run(true, Target, {});
        unlink(Target.c_str());
        PlatformFault fault;
        if (test.End == Stop) {
            fault = {PlatformOperation::StopCheck, clean.StopChecks};
            fault.Signal = SIGINT;
        } else if (test.End == WriteFails) {
            fault = {PlatformOperation::Write, clean.Writes, ENOSPC, 10, false};
        }
        Removals = 0;
        Takeable = 0;
        WatchOperations(PlatformOperation::Remove, TryToTakeTheName);
        Outcome outcome = Run(true, Target, fault);
        EXPECT_EQ(outcome.Status, test.Status) << outcome.Console;
        EXPECT_GE(Removals, 1) << "the picture is removed through the file the run holds";
        EXPECT_EQ(Takeable, 0) << "another run could take the picture before it went";
        EXPECT_FALSE(ReadFile(Target));
    }
}

// A stop while lensmap checks and draws: at every question after the demo is read, the run
// ends with the Stopped line, no "Map written" line, and no picture.
TEST_F(OutputGuard, AStopWhileLensmapChecksAndDrawsLeavesNoPicture)
{
    WriteFile(Scratch / "demo.ls", Demo(20000));
    for (const char* output : {"map.svg", "map.html"}) {
        std::string name = Scratch / output;
        unlink(name.c_str());
        Outcome clean = Run(true, name, {});
        ASSERT_EQ(clean.Status, 0);
        std::optional<std::string> earlier = ReadFile(name);
        ASSERT_TRUE(earlier);
        long checks = clean.StopChecks;
        long blocks = 20000;
        ASSERT_GT(checks, blocks + 2) << "the checks and the drawing ask too";
        for (bool there : {false, true}) {
            for (long nth = blocks + 1; nth <= checks; nth += std::max(1L, (checks - blocks) / 7)) {
                SCOPED_TRACE(std::string(output) + ", question " + std::to_string(nth) + " of " +
                             std::to_string(checks) + (there ? ", a picture there" : ""));
                if (there)
                    WriteFile(name, *earlier);
                else
                    unlink(name.c_str());
                PlatformFault fault{PlatformOperation::StopCheck, nth};
                fault.Signal = SIGINT;
                Outcome stopped = Run(true, name, fault);
                EXPECT_EQ(stopped.Status, 130);
                EXPECT_TRUE(stopped.Console.ends_with("Stopped by SIGINT.\r\n")) << stopped.Console;
                EXPECT_EQ(stopped.Console.find("Map written"), std::string::npos);
                std::optional<std::string> left = ReadFile(name);
                if (there) {
                    EXPECT_TRUE(left == earlier || left == "") << "a torn picture";
                } else {
                    EXPECT_FALSE(left) << "a picture the run made is removed";
                }
            }
        }
    }
}

} // namespace

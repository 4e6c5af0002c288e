// Inputs far beyond the usual, end to end on the built program: an LS file of more than
// 4 GiB, an area file of a million areas, lines of 100,000 characters. Each run must end with
// the messages and the CAM file of a small input of the same shape.
#include "lensmith_version.h"
#include "child_program.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

const std::string Banner = std::string("Lensmith v. ") + LensmithVersion +
                           " for ReMaic\r\nby the Lensmith authors\r\n\r\n";
const std::string Progress =
    "Writing CAM file out.cam from LS file demo.ls using data from level.zdf...\r\n";
const std::string Header =
    std::string("# created by Lensmith - ") + LensmithHomePage + "\r\n0 view e1\r\n0 eyes\r\n";
const std::string Level = "P (100,200,64) V (100,400,0)\r\nC (0,0,0) (256,512,128)\r\n";
const std::string InBoxLines = "1.00000000 stay 100.00000 200.00000 64.00000\r\n"
                               "1.00000000 view 100.00000 400.00000 0.00000\r\n";

std::string FocusRecord(const std::string& x, const std::string& y, const std::string& z)
{
    return " updateentity {\r\n  entity 1;\r\n  origin_x " + x + ";\r\n  origin_y " + y +
           ";\r\n  origin_z " + z + ";\r\n }\r\n";
}

const std::string InBoxBlock =
    "block {\r\n time 1.000000;\r\n" + FocusRecord("10.000000", "10.000000", "10.000000") + "}\r\n";

constexpr off_t BeyondFourGiB = 4608LL * 1024 * 1024; // 4.5 GiB

// A sparse file: zeros up to the tail, which ends the file at the given size.
void WriteSparse(const std::string& path, const std::string& head, const std::string& tail,
                 off_t size)
{
    int handle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(write(handle, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(ftruncate(handle, size - static_cast<off_t>(tail.size())), 0);
    ASSERT_EQ(pwrite(handle, tail.data(), tail.size(), size - static_cast<off_t>(tail.size())),
              static_cast<ssize_t>(tail.size()));
    close(handle);
}

class BigInputs : public ::testing::Test {
protected:
    ScratchDir Scratch;

    ChildEnd Run(std::vector<std::string> switches = {})
    {
        ChildRun run{.Program = LENSMITH_PROGRAM};
        run.Arguments = {"demo.ls", "out.cam", "level.zdf"};
        run.Arguments.insert(run.Arguments.end(), switches.begin(), switches.end());
        run.Directory = Scratch.Path;
        return RunChild(run);
    }

    std::optional<std::string> Cam() { return ReadFile(Scratch / "out.cam"); }
};

// 4.5 GiB of NUL bytes are one long line before the first block; the block after them is
// read as in a small file.
TEST_F(BigInputs, LsFileBeyondFourGiBEndsWithABlock)
{
    WriteSparse(Scratch / "demo.ls", "", "\r\n" + InBoxBlock, BeyondFourGiB);
    WriteFile(Scratch / "level.zdf", Level);
    ChildEnd end = Run();
    EXPECT_EQ(end.Status, 0);
    EXPECT_EQ(end.Output, Banner + Progress);
    EXPECT_EQ(Cam(), Header + InBoxLines);
}

// The same zeros inside a block that never closes: the end of the file is found after 4 GiB.
TEST_F(BigInputs, LsFileBeyondFourGiBEndsInsideABlock)
{
    WriteSparse(Scratch / "demo.ls", InBoxBlock + "block {\r\n time 2.000000;\r\n", "",
                BeyondFourGiB);
    WriteFile(Scratch / "level.zdf", Level);
    ChildEnd end = Run();
    EXPECT_EQ(end.Status, 1);
    EXPECT_EQ(end.Output, Banner + Progress + "Error: Unexpected end of LS file\r\n");
    EXPECT_EQ(Cam(), Header + InBoxLines);
}

// A million boxes side by side along x. The camera finds the last one, then the first, then
// none; the list is released at the end without trouble.
TEST_F(BigInputs, AMillionAreas)
{
    std::string areas = "P (1,2,3)\r\n";
    for (int box = 0; box < 999999; ++box)
        areas += "C (" + std::to_string(2 * box) + ",0,0) (" + std::to_string(2 * box + 1) +
                 ",1,1)\r\n";
    areas += "P (7,8,9)\r\nC (1999998,0,0) (1999999,1,1)\r\n";
    WriteFile(Scratch / "level.zdf", areas);
    WriteFile(Scratch / "demo.ls",
              "block {\r\n time 1.000000;\r\n" + FocusRecord("1999998.5", "0.5", "0.5") +
                  "}\r\nblock {\r\n time 2.000000;\r\n" + FocusRecord("0.5", "0.5", "0.5") +
                  "}\r\nblock {\r\n time 3.000000;\r\n" + FocusRecord("-5", "0", "0") + "}\r\n");
    ChildEnd end = Run();
    EXPECT_EQ(end.Status, 0);
    EXPECT_EQ(end.Output, Banner + Progress);
    EXPECT_EQ(Cam(), Header + "1.00000000 stay 7.00000 8.00000 9.00000\r\n"
                              "2.00000000 stay 1.00000 2.00000 3.00000\r\n"
                              "3.00000000 eyes\r\n");
}

// The same million areas in too little memory: the run ends with code 203 instead of
// crashing, whichever allocation finds the memory gone. (The sanitizers need far more address
// space than any limit that would show this.)
TEST_F(BigInputs, AMillionAreasInTooLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address space limit does not work with AddressSanitizer";
#endif
    std::string areas = "P (1,2,3)\r\n";
    for (int box = 0; box < 1000000; ++box)
        areas += "C (" + std::to_string(2 * box) + ",0,0) (" + std::to_string(2 * box + 1) +
                 ",1,1)\r\n";
    WriteFile(Scratch / "level.zdf", areas);
    WriteFile(Scratch / "demo.ls", InBoxBlock);
    ChildRun run{.Program = LENSMITH_PROGRAM};
    run.Arguments = {"demo.ls", "out.cam", "level.zdf"};
    run.Directory = Scratch.Path;
    run.Limits.AddressSpace = 48 << 20;
    ChildEnd end = RunChild(run);
    EXPECT_EQ(end.Status, 203);
    EXPECT_TRUE(end.Output == Banner + Progress + "Runtime error 203 at allocating an area record.\r\n" ||
                end.Output == Banner + Progress + "Runtime error 203 at allocating memory.\r\n")
        << end.Output;
    EXPECT_EQ(Cam(), "");
}

// Lines of 100,000 characters are read on their first 255 and dropped up to their line end;
// the lines after them are read as usual.
TEST_F(BigInputs, LinesOfAHundredThousandCharacters)
{
    const std::string longText(100000, 'x');
    WriteFile(Scratch / "level.zdf", "#" + longText + "\r\nP (100,200,64) V (100,400,0)" +
                                         std::string(100000, ' ') +
                                         "\r\nC (0,0,0) (256,512,128) " + longText + "\r\n");
    // A model name beyond column 255 is not seen, so the record of entity 9 is no rocket.
    WriteFile(Scratch / "demo.ls",
              longText + "\r\nblock {\r\n" + longText + "\r\n time 1.000000;\r\n" +
                  " updateentity {\r\n  entity 1;\r\n  origin_x 10.000000;\r\n" + longText +
                  "\r\n  origin_y 10.000000;\r\n  origin_z 10.000000;\r\n  frame 107;\r\n }\r\n" +
                  " updateentity {\r\n  entity 9;\r\n  model \"" + longText +
                  "progs/missile.mdl\r\n }\r\n}\r\n");
    ChildEnd end = Run({"/T"});
    EXPECT_EQ(end.Status, 0);
    EXPECT_EQ(end.Output, Banner + Progress);
    EXPECT_EQ(Cam(), Header + InBoxLines);
}

// Errors in such lines: the message is cut to 255 characters, the rest of the line lost.
TEST_F(BigInputs, ErrorsInLinesOfAHundredThousandCharacters)
{
    struct Case {
        std::string Name;
        std::string Ls;
        std::string Areas;
        std::vector<std::string> Switches;
        std::string Error;
        std::string Cam;
    } cases[] = {
        // Columns 12 to 254 of the origin line: a 1 and 242 zeros, too many digits.
        {"origin value",
         "block {\r\n time 1.000000;\r\n updateentity {\r\n  entity 1;\r\n  origin_x 1" +
             std::string(99990, '0') + ";\r\n }\r\n}\r\n",
         Level, {}, "Error: Number expected - 1" + std::string(236, '0'), Header},
        {"instruction word", InBoxBlock, std::string(100000, 'X') + "\r\n", {},
         "Error: Unknown instruction " + std::string(235, 'X'), ""},
        {"tracking time", InBoxBlock, Level, {"/L1" + std::string(99998, '0')},
         "Error: Bad projectile tracking time", ""},
        {"entity switch", InBoxBlock, Level, {"/E2" + std::string(99998, '0')},
         "Error: Unknown entity number", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(Scratch / "demo.ls", c.Ls);
        WriteFile(Scratch / "level.zdf", c.Areas);
        ChildEnd end = Run(c.Switches);
        EXPECT_EQ(end.Status, 1);
        std::string progress = c.Switches.empty() ? Progress : "";
        EXPECT_EQ(end.Output, Banner + progress + c.Error + "\r\n");
        EXPECT_EQ(Cam(), c.Cam);
    }
}

// A file name is used and printed whole, however long.
TEST_F(BigInputs, FileNameOfAHundredThousandCharacters)
{
    WriteFile(Scratch / "level.zdf", Level);
    std::string name(100000, 'n');
    ChildRun run{.Program = LENSMITH_PROGRAM};
    run.Arguments = {name, "out.cam", "level.zdf"};
    run.Directory = Scratch.Path;
    ChildEnd end = RunChild(run);
    EXPECT_EQ(end.Status, 2);
    EXPECT_EQ(end.Output, Banner + "File " + name + " does not exist.\r\n");
    EXPECT_FALSE(Cam().has_value());
}

} // namespace

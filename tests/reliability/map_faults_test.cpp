// Real failures of the system for lensmap, end to end on the built program: it ends them as
// lensmith does, with the code and the diagnostic line, never through a signal or an abort.
#include "lensmith_version.h"
#include "child_program.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Banner = std::string("Lensmap v. ") + LensmithVersion +
                           " - the map of a Lensmith run\r\nby the Lensmith authors\r\n\r\n";
const std::string Progress =
    "Drawing map map.svg from LS file demo.ls using data from level.zdf...\r\n";

const std::string InBoxBlock = "block {\r\n time 1.000000;\r\n updateentity {\r\n  entity 1;\r\n"
                               "  origin_x 0.5;\r\n  origin_y 0.5;\r\n  origin_z 0.5;\r\n }\r\n}\r\n";

class MapFaults : public ::testing::Test {
protected:
    ScratchDir Scratch;

    ChildEnd Run(ChildLimits limits)
    {
        return RunChild({.Program = LENSMAP_PROGRAM,
                         .Arguments = {"demo.ls", "level.zdf", "map.svg"},
                         .Directory = Scratch.Path,
                         .Limits = limits});
    }
};

// Drawing two hundred thousand areas needs far more memory than the limit leaves: the run
// ends with code 203 and its line, whichever allocation finds the memory gone. (The
// sanitizers need far more address space than any limit that would show this.)
TEST_F(MapFaults, TooLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address space limit does not work with AddressSanitizer";
#endif
    std::string areas = "P (1,2,3)\r\n";
    for (int box = 0; box < 200000; ++box)
        areas += "C (" + std::to_string(2 * box) + ",0,0) (" + std::to_string(2 * box + 1) +
                 ",1,1)\r\n";
    WriteFile(Scratch / "level.zdf", areas);
    WriteFile(Scratch / "demo.ls", InBoxBlock);
    ChildEnd end = Run({.AddressSpace = 48 << 20});
    EXPECT_EQ(end.Status, 203);
    EXPECT_TRUE(end.Output == Banner + Progress + "Runtime error 203 at allocating memory.\r\n" ||
                end.Output == Banner + Progress + "Runtime error 203 at allocating an area record.\r\n")
        << end.Output;
    EXPECT_FALSE(ReadFile(Scratch / "map.svg").has_value() &&
                 ReadFile(Scratch / "map.svg")->find("</svg>") != std::string::npos);
}

// A picture larger than the file size limit is a failed write, not the signal SIGXFSZ.
TEST_F(MapFaults, FileSizeLimit)
{
    WriteFile(Scratch / "level.zdf", "P (100,200,64) V (100,400,0)\r\nC (0,0,0) (256,512,128)\r\n");
    WriteFile(Scratch / "demo.ls", InBoxBlock);
    ChildEnd end = Run({.FileSize = 1000});
    EXPECT_EQ(end.Status, 101);
    EXPECT_EQ(end.Output, Banner + Progress + "Runtime error 101 at writing SVG file map.svg.\r\n");
}

} // namespace

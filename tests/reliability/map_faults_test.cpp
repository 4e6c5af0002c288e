// Real failures of the system for lensmap, end to end on the built program: it ends them as
// lensmith does, with the code and the diagnostic line, never through a signal or an abort.
#include "lensmith_version.h"
#include "child_program.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unistd.h>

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

    ChildEnd Run(ChildLimits limits, const std::string& picture = "map.svg")
    {
        return RunChild({.Program = LENSMAP_PROGRAM,
                         .Arguments = {"demo.ls", "level.zdf", picture},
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

// A picture larger than the file size limit is a failed write, not the signal SIGXFSZ, and
// leaves no torn picture: one the run made is removed, one that was there is emptied, and the
// next run takes the file. The limit falls inside the marker, half way and at the last byte.
TEST_F(MapFaults, FileSizeLimit)
{
    WriteFile(Scratch / "level.zdf", "P (100,200,64) V (100,400,0)\r\nC (0,0,0) (256,512,128)\r\n");
    WriteFile(Scratch / "demo.ls", InBoxBlock);
    for (std::string picture : {"map.svg", "map.html"}) {
        bool page = picture.ends_with(".html");
        std::string progress = "Drawing map " + picture +
                               " from LS file demo.ls using data from level.zdf...\r\n";
        std::string line = std::string("Runtime error 101 at writing ") +
                           (page ? "HTML file " : "SVG file ") + picture + ".\r\n";
        unlink((Scratch / picture).c_str());
        ASSERT_EQ(Run({}, picture).Status, 0);
        rlim_t size = ReadFile(Scratch / picture).value_or("").size();
        for (rlim_t limit : {rlim_t{40}, size / 2, size - 1}) {
            for (bool there : {false, true}) {
                SCOPED_TRACE(picture + " under a limit of " + std::to_string(limit) +
                             " bytes, " + (there ? "an earlier picture there" : "none there"));
                unlink((Scratch / picture).c_str());
                if (there) {
                    ASSERT_EQ(Run({}, picture).Status, 0);
                }
                ChildEnd end = Run({.FileSize = limit}, picture);
                EXPECT_EQ(end.Status, 101);
                EXPECT_EQ(end.Output, Banner + progress + line);
                std::optional<std::string> left = ReadFile(Scratch / picture);
                if (there) {
                    EXPECT_EQ(left, "");
                } else {
                    EXPECT_FALSE(left) << "a torn picture of " << left->size() << " bytes";
                }

                ChildEnd again = Run({}, picture);
                EXPECT_EQ(again.Status, 0) << again.Output;
                std::optional<std::string> drawn = ReadFile(Scratch / picture);
                ASSERT_TRUE(drawn);
                EXPECT_TRUE(drawn->ends_with(page ? "</html>\n" : "</svg>\n"));
            }
        }
    }
}

} // namespace

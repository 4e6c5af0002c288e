// lensmith and lensmap started together on one output name, round after round, both ways
// round and for the SVG and the page: exactly one ends 0 and leaves its whole output; the
// other ends 1, with the lock error or, when it came after, the error of a file it did not
// write, and changes nothing. The record run against lensmith on its CAM file, likewise.
#include "child_program.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string Demo(int blocks)
{
    std::string ls;
    for (int block = 0; block < blocks; ++block)
        ls += "block {\r\n time " + std::to_string(block) + ".5;\r\n updateentity {\r\n"
              "  entity 1;\r\n  origin_x " + std::to_string(block % 2 ? 100 : 850) + ";\r\n"
              "  origin_y 260;\r\n  origin_z 60;\r\n }\r\n}\r\n";
    return ls;
}

int StatusIn(const std::string& told)
{
    std::size_t end = told.find_last_not_of('\n');
    std::size_t start = told.find_last_of('\n', end);
    return std::atoi(told.c_str() + (start == std::string::npos ? 0 : start + 1));
}

TEST(ConcurrentOutputs, LensmithAndLensmapOnOneNameHaveExactlyOneWinner)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", Demo(20000));
    WriteFile(scratch / "level.zdf", "P (100,200,64)\r\nC (0,0,0) (256,512,128)\r\n");
    const char* rounds = std::getenv("LENSMITH_STRESS_ROUNDS");
    int count = rounds ? std::atoi(rounds) : 12;
    for (int round = 0; round < count; ++round) {
        std::string name = round % 2 ? "out.html" : "out.svg";
        bool lensmapFirst = round % 4 >= 2;
        SCOPED_TRACE("round " + std::to_string(round) + " on " + name);
        std::string lensmith = std::string(LENSMITH_PROGRAM) + " demo.ls " + name +
                               " level.zdf > smith.txt; echo $? >> smith.txt";
        std::string lensmap = std::string(LENSMAP_PROGRAM) + " demo.ls level.zdf " + name +
                              " > map.txt; echo $? >> map.txt";
        // The old output goes before either starts: a name removed while one run holds it
        // would let the other make a new file under it.
        std::string command = "cd " + scratch.Path + " && rm -f " + name + " && { (" +
                              (lensmapFirst ? lensmap : lensmith) + ") & (" +
                              (lensmapFirst ? lensmith : lensmap) + ") & wait; }";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::string smith = ReadFile(scratch / "smith.txt").value_or("");
        std::string map = ReadFile(scratch / "map.txt").value_or("");
        int smithStatus = StatusIn(smith), mapStatus = StatusIn(map);
        ASSERT_TRUE((smithStatus == 0) != (mapStatus == 0)) << smith << map;
        const std::string& loser = smithStatus == 0 ? map : smith;
        EXPECT_EQ(smithStatus + mapStatus, 1) << smith << map;
        EXPECT_TRUE(loser.find(" is being written by another run\r\n") != std::string::npos ||
                    loser.find(" exists and was not written by ") != std::string::npos)
            << loser;
        std::optional<std::string> output = ReadFile(scratch / name);
        ASSERT_TRUE(output);
        if (smithStatus == 0) {
            EXPECT_TRUE(output->starts_with("# created by Lensmith"));
            EXPECT_TRUE(output->ends_with("\r\n"));
        } else {
            EXPECT_TRUE(output->starts_with("<"));
            EXPECT_TRUE(output->ends_with(name.ends_with(".html") ? "</html>\n" : "</svg>\n"))
                << output->substr(output->size() > 40 ? output->size() - 40 : 0);
        }
    }
}

// The record run writes lensmith's CAM file under the name lensmith is given, so the two may
// both end 0 one after the other, with the same CAM file; at the same time one ends with the
// lock error. Either way the CAM file is whole, and so is the record of a run that ended 0.
TEST(ConcurrentOutputs, LensmithAndTheRecordRunOnOneCamFileLeaveItWhole)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", Demo(20000));
    WriteFile(scratch / "level.zdf", "P (100,200,64)\r\nC (0,0,0) (256,512,128)\r\n");
    const char* rounds = std::getenv("LENSMITH_STRESS_ROUNDS");
    int count = rounds ? std::atoi(rounds) : 6;
    for (int round = 0; round < count; ++round) {
        bool recordFirst = round % 2 == 1;
        SCOPED_TRACE("round " + std::to_string(round));
        std::string lensmith = std::string(LENSMITH_PROGRAM) +
                               " demo.ls out level.zdf > smith.txt; echo $? >> smith.txt";
        std::string record = std::string(LENSMAP_PROGRAM) +
                             " demo.ls level.zdf out.lensrun > map.txt; echo $? >> map.txt";
        std::string command = "cd " + scratch.Path + " && rm -f out out.lensrun && (" +
                              (recordFirst ? record : lensmith) + ") & (" +
                              (recordFirst ? lensmith : record) + ") & wait";
        ASSERT_EQ(std::system(("cd " + scratch.Path + " && { " + command + "; }").c_str()), 0);
        std::string smith = ReadFile(scratch / "smith.txt").value_or("");
        std::string map = ReadFile(scratch / "map.txt").value_or("");
        int smithStatus = StatusIn(smith), mapStatus = StatusIn(map);
        ASSERT_TRUE(smithStatus == 0 || mapStatus == 0) << smith << map;
        for (const std::string* told : {&smith, &map})
            if (StatusIn(*told) != 0) {
                EXPECT_EQ(StatusIn(*told), 1) << *told;
                EXPECT_NE(told->find(" is being written by another run\r\n"), std::string::npos)
                    << *told;
            }
        std::optional<std::string> cam = ReadFile(scratch / "out");
        ASSERT_TRUE(cam);
        EXPECT_TRUE(cam->starts_with("# created by Lensmith"));
        EXPECT_TRUE(cam->ends_with("\r\n"));
        std::optional<std::string> recorded = ReadFile(scratch / "out.lensrun");
        EXPECT_EQ(recorded.has_value(), mapStatus == 0);
        if (mapStatus == 0 && recorded) {
            EXPECT_FALSE(recorded->empty());
        }
    }
}

} // namespace

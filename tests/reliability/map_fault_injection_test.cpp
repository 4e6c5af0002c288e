// lensmap's picture is all or nothing: when writing or closing it fails, however much of it
// reached the file, the run ends with code 101 and takes the picture back, removing a file it
// made and emptying one that was there, so that the next run takes the file. For the SVG
// picture and the page, over the test build's fault-injecting platform layer.
#include "map/map_run.h"
#include "platform/console.h"
#include "platform/faults.h"
#include "scratch_dir.h"
#include "two_area_demo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {


struct MapOutcome {
    int Status = 0;
    std::string Console;
    std::optional<std::string> Picture;
    long Closes = 0; // the picture's is the last
};

class MapPictureFaults : public ::testing::TestWithParam<const char*> {
protected:
    ScratchDir Scratch;
    std::string Picture = Scratch / GetParam();

    void SetUp() override
    {
        WriteFile(Scratch / "demo.ls", TwoAreaDemo(40));
        WriteFile(Scratch / "level.zdf", TwoAreaLevel);
    }
    void TearDown() override { DisarmFaults(); }

    MapOutcome RunMap(const PlatformFault& fault)
    {
        std::string consoleName = Scratch / "console";
        int console = open(consoleName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        RedirectConsole(console);
        ArmFault(fault);
        std::vector<std::string> arguments = {Scratch / "demo.ls", Scratch / "level.zdf", Picture};
        MapOutcome outcome;
        outcome.Status = RunLensmap(arguments);
        outcome.Closes = CountedOperations(PlatformOperation::Close);
        DisarmFaults();
        RedirectConsole(-1);
        close(console);
        outcome.Console = ReadFile(consoleName).value_or("");
        outcome.Picture = ReadFile(Picture);
        return outcome;
    }
};

TEST_P(MapPictureFaults, AFailedWriteOrCloseTakesThePictureBack)
{
    unlink(Picture.c_str());
    MapOutcome clean = RunMap({});
    ASSERT_EQ(clean.Status, 0) << clean.Console;
    ASSERT_TRUE(clean.Picture);
    std::size_t size = clean.Picture->size();
    std::string kind = Picture.ends_with(".html") ? "HTML file " : "SVG file ";
    std::string head = clean.Console.substr(0, clean.Console.find("Map written: "));

    struct Fault {
        PlatformOperation Operation;
        int Error;
        std::size_t Room;
        const char* Location;
    };
    const Fault faults[] = {
        {PlatformOperation::Write, ENOSPC, 0, "writing "},
        {PlatformOperation::Write, ENOSPC, 40, "writing "},        // inside the marker
        {PlatformOperation::Write, EFBIG, size / 2, "writing "},
        {PlatformOperation::Write, EDQUOT, size - 1, "writing "},
        {PlatformOperation::Close, EIO, 0, "closing "},            // all of it written
    };
    for (const Fault& fault : faults) {
        for (bool there : {false, true}) {
            SCOPED_TRACE(std::string(fault.Location) + "with " + std::to_string(fault.Room) +
                         " bytes let through, the picture " + (there ? "there" : "new"));
            if (there)
                WriteFile(Picture, *clean.Picture);
            else
                unlink(Picture.c_str());
            long nth = fault.Operation == PlatformOperation::Close ? clean.Closes : 1;
            MapOutcome failed = RunMap({fault.Operation, nth, fault.Error, fault.Room, false});
            EXPECT_EQ(failed.Status, 101);
            EXPECT_EQ(failed.Console, head + "Runtime error 101 at " + fault.Location + kind +
                                          Picture + ".\r\n");
            if (there) {
                EXPECT_EQ(failed.Picture, "") << "a picture that was there is emptied";
            } else {
                EXPECT_FALSE(failed.Picture) << "a picture the run made is removed";
            }

            // The next run takes what is left.
            MapOutcome again = RunMap({});
            EXPECT_EQ(again.Status, 0) << again.Console;
            EXPECT_EQ(again.Picture, clean.Picture);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SvgAndPage, MapPictureFaults, ::testing::Values("map.svg", "map.html"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).ends_with(".html") ? "Page" : "Svg";
                         });

} // namespace

// Real failures of the system for lensmap, end to end on the built program: it ends them as
// lensmith does, with the code and the diagnostic line, never through a signal or an abort.
#include "lensmith_version.h"
#include "child_program.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string Banner = std::string("Lensmap v. ") + LensmithVersion +
                           " - the map of a Lensmith run\r\nby the Lensmith authors\r\n\r\n";
const std::string Progress =
    "Drawing map map.svg from LS file demo.ls using data from level.zdf...\r\n";

const std::string InBoxBlock = "block {\r\n time 1.000000;\r\n updateentity {\r\n  entity 1;\r\n"
                               "  origin_x 0.5;\r\n  origin_y 0.5;\r\n  origin_z 0.5;\r\n }\r\n}\r\n";

// A tmpfs of 64 KiB mounted on a directory, in a mount namespace of this process's own so
// that no other process sees it; Problem says why it could not be made (not root, or no
// mounting allowed here).
struct SmallFileSystem {
    std::string Path;
    std::string Problem;
    explicit SmallFileSystem(const std::string& path) : Path(path)
    {
        if (mkdir(path.c_str(), 0700) != 0)
            Problem = std::string("cannot make ") + path + ": " + std::strerror(errno);
        else if (unshare(CLONE_NEWNS) != 0)
            Problem = std::string("no mount namespace of its own: ") + std::strerror(errno);
        else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            Problem = std::string("cannot keep mounts private: ") + std::strerror(errno);
        else if (mount("lensmith-test", path.c_str(), "tmpfs", 0, "size=64k") != 0)
            Problem = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        if (Problem.empty())
            umount2(Path.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    unsigned long FreeBlocks() const
    {
        struct statvfs state {};
        statvfs(Path.c_str(), &state);
        return state.f_bfree;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(Path.c_str())) {
            while (dirent* entry = readdir(dir))
                if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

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

// A full small file system is a failed write like any other: the run ends with code 101 and
// its line, the picture it was making is removed and one it found is emptied, nothing else is
// left there and the space comes back; the next run takes the file and ends the same way.
// The picture is larger than the file system, or the file system is full before it starts.
TEST_F(MapFaults, FullFileSystem)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "mounting a 64 KiB tmpfs needs root";
    std::string bigAreas = "P (100,200,64) V (100,400,0)\r\n";
    for (int box = 0; box < 2000; ++box)
        bigAreas += "C (" + std::to_string(2 * box) + ",0,0) (" + std::to_string(2 * box + 1) +
                    ",1,1)\r\n";
    WriteFile(Scratch / "big.zdf", bigAreas);
    WriteFile(Scratch / "level.zdf", "P (100,200,64) V (100,400,0)\r\nC (0,0,0) (256,512,128)\r\n");
    WriteFile(Scratch / "demo.ls", InBoxBlock);
    // An earlier picture of each kind: the head of one, marker and all.
    std::string earlier[2];
    for (int page = 0; page < 2; ++page) {
        std::string name = page ? "whole.html" : "whole.svg";
        ASSERT_EQ(Run({}, name).Status, 0);
        earlier[page] = ReadFile(Scratch / name).value_or("").substr(0, 4096);
        ASSERT_EQ(earlier[page].size(), 4096u);
    }
    SmallFileSystem full(Scratch / "full");
    if (!full.Problem.empty())
        GTEST_SKIP() << "a 64 KiB tmpfs cannot be mounted here: " << full.Problem;

    struct Case {
        const char* Picture;
        const char* Areas;
        bool FullBefore; // a file takes all the space before the run
    };
    const Case cases[] = {
        {"map.svg", "big.zdf", false},
        {"map.html", "level.zdf", false},
        {"map.svg", "level.zdf", true},
        {"map.html", "level.zdf", true},
    };
    for (const Case& c : cases) {
        for (bool there : {false, true}) {
            std::string picture = std::string("full/") + c.Picture;
            bool page = picture.ends_with(".html");
            SCOPED_TRACE(picture + " from " + c.Areas + (c.FullBefore ? ", full before" : "") +
                         (there ? ", an earlier picture there" : ", none there"));
            for (const std::string& name : full.Names())
                unlink((full.Path + "/" + name).c_str());
            unsigned long empty = full.FreeBlocks();
            if (there)
                WriteFile(Scratch / picture, earlier[page]);
            unsigned long earlierBlocks = empty - full.FreeBlocks();
            if (c.FullBefore) {
                // Blocks of 4 KiB until no more fit, then bytes until none does.
                FILE* filler = std::fopen((Scratch / "full/filler").c_str(), "wb");
                ASSERT_TRUE(filler);
                std::setvbuf(filler, nullptr, _IONBF, 0);
                std::string block(4096, 'x');
                while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
                }
                while (std::fwrite("x", 1, 1, filler) == 1) {
                }
                std::fclose(filler);
                ASSERT_EQ(full.FreeBlocks(), 0u);
            }
            unsigned long before = full.FreeBlocks();
            std::optional<std::string> filled = ReadFile(Scratch / "full/filler");

            std::string progress = "Drawing map " + picture + " from LS file demo.ls using data from " +
                                   c.Areas + "...\r\n";
            std::string line = std::string("Runtime error 101 at writing ") +
                               (page ? "HTML file " : "SVG file ") + picture + ".\r\n";
            for (int run = 0; run < 2; ++run) {
                SCOPED_TRACE(run == 0 ? "the first run" : "the next run");
                ChildEnd end = RunChild({.Program = LENSMAP_PROGRAM,
                                         .Arguments = {"demo.ls", c.Areas, picture},
                                         .Directory = Scratch.Path});
                EXPECT_EQ(end.Status, 101);
                EXPECT_EQ(end.Output, Banner + progress + line);
                std::optional<std::string> left = ReadFile(Scratch / picture);
                if (there) {
                    EXPECT_EQ(left, "");
                } else {
                    EXPECT_FALSE(left) << "a torn picture of " << left->size() << " bytes";
                }
                std::vector<std::string> names;
                if (c.FullBefore)
                    names.push_back("filler");
                if (there)
                    names.push_back(c.Picture);
                std::sort(names.begin(), names.end());
                EXPECT_EQ(full.Names(), names);
                EXPECT_EQ(ReadFile(Scratch / "full/filler"), filled);
                // What the run wrote is freed: all of it, and the earlier picture's blocks.
                EXPECT_EQ(full.FreeBlocks(), before + (there ? earlierBlocks : 0));
            }
        }
    }
}

} // namespace

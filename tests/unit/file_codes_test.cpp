// The codes of a file that is not found: 2 only when the file to be opened is missing from a
// directory that is there, 3 whenever a directory of its path is missing, through links too.
#include "platform/files.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileCodes : public ::testing::Test {
protected:
    ScratchDir Scratch;
    fs::path Start;

    void SetUp() override
    {
        Start = fs::current_path();
        fs::current_path(Scratch.Path);
        fs::create_directory("dir");
        fs::create_symlink("dir/x", "missing_in_dir");
        fs::create_symlink("nodir/x", "missing_dir");
        fs::create_symlink("missing_dir", "link_to_link");
    }

    void TearDown() override
    {
        fs::current_path(Start);
    }
};

int OpenCode(const std::string& name)
{
    PlatformFile file;
    int code = OpenForReading(name, file);
    DropFile(file);
    return code;
}

int CreateCode(const std::string& name)
{
    PlatformFile file;
    int code = CreateEmpty(name, file);
    DropFile(file);
    return code;
}

TEST_F(FileCodes, OpeningTellsAMissingFileFromAMissingDirectory)
{
    struct Case {
        const char* Name;
        int Code;
    } cases[] = {
        {"x.ls", 2},
        {"dir/x.ls", 2},
        {"nodir/x.ls", 3},
        {"missing_in_dir", 2}, // the link's file is missing, its directory is there
        {"missing_dir", 3},    // the link is there, the directory of its file is not
        {"link_to_link", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenCode(c.Name), c.Code) << c.Name;
}

TEST_F(FileCodes, CreatingMissesOnlyDirectories)
{
    EXPECT_EQ(CreateCode("nodir/x.cam"), 3);
    EXPECT_EQ(CreateCode("missing_dir"), 3);
    EXPECT_EQ(CreateCode("link_to_link"), 3);
    EXPECT_FALSE(fs::exists("nodir"));
    EXPECT_EQ(CreateCode("missing_in_dir"), 0);
    EXPECT_TRUE(fs::exists("dir/x"));
}

TEST_F(FileCodes, AWorkingDirectoryThatWasRemovedHoldsNoFiles)
{
    fs::current_path("dir");
    ASSERT_EQ(rmdir((Scratch / "dir").c_str()), 0);
    EXPECT_EQ(OpenCode("x.ls"), 3);
    EXPECT_EQ(CreateCode("x.cam"), 3);
}

} // namespace

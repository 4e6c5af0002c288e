// lensmith-demogen's command line: it needs both file names, keeps a file that is there
// already unless told to write over it, and says what it wrote.
#include "child_program.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace {

ChildEnd Generate(const ScratchDir& scratch, std::vector<std::string> arguments)
{
    return RunChild({.Program = LENSMITH_DEMOGEN, .Arguments = std::move(arguments),
                     .Directory = scratch.Path});
}

TEST(DemoGeneratorTool, WithoutBothFileNamesGivesTheUsageAndStatus2AndWritesNothing)
{
    const std::vector<std::vector<std::string>> incomplete = {
        {}, {"--ls", "demo.ls"}, {"--zdf", "demo.zdf"}, {"--seed", "3", "--ls"}};
    for (const auto& arguments : incomplete) {
        ScratchDir scratch;
        ChildEnd end = Generate(scratch, arguments);
        EXPECT_EQ(end.Status, 2);
        EXPECT_EQ(end.Output, "");
        EXPECT_NE(end.Errors.find("usage: lensmith-demogen --ls FILE --zdf FILE"), std::string::npos)
            << end.Errors;
        EXPECT_FALSE(ReadFile(scratch / "demo.ls"));
        EXPECT_FALSE(ReadFile(scratch / "demo.zdf"));
    }
}

TEST(DemoGeneratorTool, HelpPrintsTheOptionsAndWritesNothing)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"--ls", "demo.ls", "--help", "--zdf", "demo.zdf"}}) {
        ScratchDir scratch;
        ChildEnd end = Generate(scratch, arguments);
        EXPECT_EQ(end.Status, 0);
        EXPECT_EQ(end.Errors, "");
        EXPECT_EQ(end.Output.rfind("usage: lensmith-demogen --ls FILE --zdf FILE", 0), 0u)
            << end.Output;
        EXPECT_NE(end.Output.find("--boundaries"), std::string::npos);
        EXPECT_FALSE(ReadFile(scratch / "demo.ls"));
        EXPECT_FALSE(ReadFile(scratch / "demo.zdf"));
    }
}

TEST(DemoGeneratorTool, SaysWhatItWrote)
{
    ScratchDir scratch;
    ChildEnd end = Generate(scratch, {"--blocks", "3", "--ls", "a.ls", "--zdf", "a.zdf"});
    ASSERT_EQ(end.Status, 0) << end.Errors;
    std::optional<std::string> ls = ReadFile(scratch / "a.ls");
    std::optional<std::string> areas = ReadFile(scratch / "a.zdf");
    ASSERT_TRUE(ls && areas);
    EXPECT_EQ(end.Output, "lensmith-demogen: wrote a.ls (" + std::to_string(ls->size()) +
                              " bytes) and a.zdf (" + std::to_string(areas->size()) + " bytes)\n");
}

TEST(DemoGeneratorTool, KeepsAnExistingFileUnlessForced)
{
    // Either name taken keeps both files as they are: the other is not made either.
    for (const char* taken : {"a.ls", "a.zdf"}) {
        ScratchDir scratch;
        WriteFile(scratch / taken, "hand-written\r\n");
        ChildEnd end = Generate(scratch, {"--blocks", "3", "--ls", "a.ls", "--zdf", "a.zdf"});
        EXPECT_EQ(end.Status, 1);
        EXPECT_EQ(end.Errors, std::string("lensmith-demogen: ") + taken +
                                  " exists; give --force to write over it\n");
        EXPECT_EQ(ReadFile(scratch / taken), "hand-written\r\n");
        EXPECT_FALSE(ReadFile(scratch / (taken == std::string("a.ls") ? "a.zdf" : "a.ls")));

        end = Generate(scratch, {"--blocks", "3", "--ls", "a.ls", "--zdf", "a.zdf", "--force"});
        EXPECT_EQ(end.Status, 0) << end.Errors;
        EXPECT_NE(ReadFile(scratch / taken), "hand-written\r\n");
    }
}

TEST(DemoGeneratorTool, WritesToADeviceWithoutForce)
{
    ScratchDir scratch;
    ChildEnd end = Generate(scratch, {"--blocks", "0", "--ls", "/dev/null", "--zdf", "a.zdf"});
    EXPECT_EQ(end.Status, 0) << end.Errors;
    EXPECT_TRUE(ReadFile(scratch / "a.zdf"));
}

} // namespace

// lensmith-demogen's command line: it needs both file names, keeps a file that is there
// already unless told to write over it, and says what it wrote.
#include "child_program.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

namespace {

// The scratch directory is the child's working directory, so a relative name such as a.ls given to
// the tool lands where the tests look for it with scratch / "a.ls".
ChildEnd Generate(const ScratchDir& scratch, std::vector<std::string> arguments)
{
    return RunChild({.Program = LENSMITH_DEMOGEN, .Arguments = std::move(arguments),
                     .Directory = scratch.Path});
}

TEST(DemoGeneratorTool, WithoutBothFileNamesGivesTheUsageAndStatus2AndWritesNothing)
{
    // Each list leaves at least one file name out. The last one ends in --ls with no value after
    // it, so it gives neither name.
    const std::vector<std::vector<std::string>> incomplete = {
        {}, {"--ls", "demo.ls"}, {"--zdf", "demo.zdf"}, {"--seed", "3", "--ls"}};
    for (const auto& arguments : incomplete) {
        ScratchDir scratch;
        ChildEnd end = Generate(scratch, arguments);
        EXPECT_EQ(end.Status, 2);
        // The usage goes to the error stream here, because the run failed; when --help asks for
        // it, it goes to the output instead.
        EXPECT_EQ(end.Output, "");
        EXPECT_NE(end.Errors.find("usage: lensmith-demogen --ls FILE --zdf FILE"), std::string::npos)
            << end.Errors;
        // ReadFile answers nothing only when the file cannot be opened, so even an empty file left
        // behind would fail this.
        EXPECT_FALSE(ReadFile(scratch / "demo.ls"));
        EXPECT_FALSE(ReadFile(scratch / "demo.zdf"));
    }
}

TEST(DemoGeneratorTool, HelpPrintsTheOptionsAndWritesNothing)
{
    // In the second list --help stands between two complete file options: it must win over them,
    // and neither file may be made.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"--ls", "demo.ls", "--help", "--zdf", "demo.zdf"}}) {
        ScratchDir scratch;
        ChildEnd end = Generate(scratch, arguments);
        EXPECT_EQ(end.Status, 0);
        EXPECT_EQ(end.Errors, "");
        // Searching backwards from position 0 can match only at the very start, so 0 means that
        // the output begins with the usage.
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
    // Both values are dereferenced below, so a missing file has to end the test here.
    ASSERT_TRUE(ls && areas);
    // The sizes come from the files as read back, so the message must give the bytes that are
    // really on disk.
    EXPECT_EQ(end.Output, "lensmith-demogen: wrote a.ls (" + std::to_string(ls->size()) +
                              " bytes) and a.zdf (" + std::to_string(areas->size()) + " bytes)\n");
}

TEST(DemoGeneratorTool, KeepsAnExistingFileUnlessForced)
{
    // Either name taken keeps both files as they are: the other is not made either.
    for (const char* taken : {"a.ls", "a.zdf"}) {
        // A new directory for each round, or the files the forced run made in the first round
        // would be there in the second.
        ScratchDir scratch;
        WriteFile(scratch / taken, "hand-written\r\n");
        ChildEnd end = Generate(scratch, {"--blocks", "3", "--ls", "a.ls", "--zdf", "a.zdf"});
        EXPECT_EQ(end.Status, 1);
        EXPECT_EQ(end.Errors, std::string("lensmith-demogen: ") + taken +
                                  " exists; give --force to write over it\n");
        // The comparison is with an optional, so it fails when the file is gone as well as when
        // its bytes changed.
        EXPECT_EQ(ReadFile(scratch / taken), "hand-written\r\n");
        // taken is a plain pointer; making one side a std::string compares the characters and not
        // the addresses.
        EXPECT_FALSE(ReadFile(scratch / (taken == std::string("a.ls") ? "a.zdf" : "a.ls")));

        // The same directory and arguments again, with the taken file still there: only --force
        // makes the difference.
        end = Generate(scratch, {"--blocks", "3", "--ls", "a.ls", "--zdf", "a.zdf", "--force"});
        EXPECT_EQ(end.Status, 0) << end.Errors;
        EXPECT_NE(ReadFile(scratch / taken), "hand-written\r\n");
    }
}

TEST(DemoGeneratorTool, WritesToADeviceWithoutForce)
{
    ScratchDir scratch;
    // /dev/null is there already, yet it must not count as a file to keep. With no blocks at all
    // the area file is still made.
    ChildEnd end = Generate(scratch, {"--blocks", "0", "--ls", "/dev/null", "--zdf", "a.zdf"});
    EXPECT_EQ(end.Status, 0) << end.Errors;
    EXPECT_TRUE(ReadFile(scratch / "a.zdf"));
}

TEST(DemoGeneratorTool, WritesDemosWithOneOrTwoOtherEntities)
{
    for (const char* others : {"1", "2", "3"}) {
        // "--seed" stands for the plain run, without boundaries. It needs a value, so it comes
        // last in the arguments and "7" is added after it.
        for (const char* boundaries : {"--seed", "--boundaries"}) {
            SCOPED_TRACE(std::string(others) + " " + boundaries);
            ScratchDir scratch;
            std::vector<std::string> arguments = {"--others", others, "--blocks", "300", "--ls",
                                                  "a.ls", "--zdf", "a.zdf", boundaries};
            if (arguments.back() == "--seed")
                arguments.push_back("7");
            ChildEnd end = Generate(scratch, arguments);
            ASSERT_EQ(end.Status, 0) << end.Errors;
            std::optional<std::string> ls = ReadFile(scratch / "a.ls");
            ASSERT_TRUE(ls);
            // The file must end with a closed block, its line end included.
            EXPECT_EQ(ls->substr(ls->size() - 3), "}\r\n");
            EXPECT_NE(ls->find("  entity 2;\r\n"), std::string::npos);
            // Entity 1 is the focus, so the others take the numbers from 2 on. With 3 others these
            // are 2, 3 and 4, and entity 5 must not occur.
            EXPECT_EQ(ls->find("  entity " + std::to_string(std::stoi(others) + 2) + ";\r\n"),
                      std::string::npos);
        }
    }
}

TEST(DemoGeneratorTool, ABadOptionIsNamedAndNoFileIsMade)
{
    // Options are added to a command line that is otherwise complete; Line is the first error line
    // without the program's name.
    struct BadCase {
        std::vector<std::string> Options;
        const char* Line;
    };
    // 0 and 1001 lie just outside the two ends of the range for --others, and the T of 3T is not
    // one of the size letters.
    const BadCase cases[] = {
        {{"--others", "0"}, "--others takes a number from 1 to 1000"},
        {{"--others", "1001"}, "--others takes a number from 1 to 1000"},
        {{"--others", "two"}, "--others takes a whole number (a size may end in K, M or G)"},
        {{"--areas", "0"}, "--areas takes a number from 1 to 1000000000"},
        {{"--size", "3T"}, "--size takes a whole number (a size may end in K, M or G)"},
        {{"--fault", "loud"}, "--fault takes none, bad-coordinate, ends-inside-record, "
                              "coordinate-too-large or unknown-area-instruction"},
        {{"--colour", "red"}, "--colour is no option"},
        {{"--seed"}, "--seed needs a value"},
    };
    for (const BadCase& bad : cases) {
        SCOPED_TRACE(bad.Line);
        ScratchDir scratch;
        std::vector<std::string> arguments = {"--ls", "a.ls", "--zdf", "a.zdf"};
        // The options go last, so that "--seed" alone is the final argument and has nothing after
        // it to take as its value.
        arguments.insert(arguments.end(), bad.Options.begin(), bad.Options.end());
        ChildEnd end = Generate(scratch, arguments);
        EXPECT_EQ(end.Status, 2);
        // The + 1 keeps the line feed in the piece compared. Without any line feed npos + 1 wraps
        // to 0, the piece is empty and the check fails.
        EXPECT_EQ(end.Errors.substr(0, end.Errors.find('\n') + 1),
                  std::string("lensmith-demogen: ") + bad.Line + "\n");
        EXPECT_NE(end.Errors.find("usage: lensmith-demogen"), std::string::npos);
        EXPECT_FALSE(ReadFile(scratch / "a.ls"));
        EXPECT_FALSE(ReadFile(scratch / "a.zdf"));
    }
}

TEST(DemoGeneratorTool, AFailedWriteLeavesNoFile)
{
    ScratchDir scratch;
    // The area file is made first; the LS file cannot be.
    ChildEnd end = Generate(scratch, {"--blocks", "3", "--ls", "nowhere/a.ls", "--zdf", "a.zdf"});
    EXPECT_EQ(end.Status, 1);
    EXPECT_EQ(end.Errors, "lensmith-demogen: cannot create nowhere/a.ls\n");
    // The area file had been created by then, so the tool has to remove it again when the second
    // file fails.
    EXPECT_FALSE(ReadFile(scratch / "a.zdf"));

    // A full disk: the area file takes all, the LS file's writes fail.
    end = Generate(scratch, {"--blocks", "3", "--ls", "/dev/full", "--zdf", "a.zdf"});
    // /dev/full can be opened, but every write to it fails for want of space, so this failure
    // comes later than the one above.
    EXPECT_EQ(end.Status, 1);
    EXPECT_EQ(end.Errors, "lensmith-demogen: cannot write a.zdf and /dev/full\n");
    EXPECT_FALSE(ReadFile(scratch / "a.zdf"));
}

} // namespace

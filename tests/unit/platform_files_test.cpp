// The platform layer's files as the run uses them, with the fault injection: built once over
// the POSIX layer, in a scratch directory, and once over the layer that holds its files in
// memory, which the fuzz targets run on, so that both give the run the same answers.
#include "platform/faults.h"
#include "platform/files.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs each test inside its own scratch directory, so the tests can use short relative names, and
// starts and ends each with no fault armed.
class PlatformFiles : public ::testing::Test {
protected:
    // A member is destroyed only after TearDown has run, so the directory is removed once the
    // process has already moved out of it.
    ScratchDir Scratch;
    fs::path Start;

    void SetUp() override
    {
        // Taken before the move, because TearDown needs the old directory to go back to.
        Start = fs::current_path();
        fs::current_path(Scratch.Path);
        DisarmFaults();
    }

    void TearDown() override
    {
        // A test that stops at a failed assertion can leave its fault armed, so it is cleared here
        // as well as in SetUp.
        DisarmFaults();
        // Files held in memory do not go away with the scratch directory, so the names the tests
        // make are removed one by one. Not every test makes all three, so a name may lead to
        // nothing.
        for (const char* name : {"a.ls", "b.ls", "out.cam"})
            RemoveFile(name);
        fs::current_path(Start);
    }
};

// A failed ASSERT returns from this helper only: the test is marked as failed, but its next lines
// still run. The file is closed at the end, so no lock is left on it for the caller.
void Make(const std::string& name, const std::string& bytes)
{
    PlatformFile file;
    std::size_t written = 0;
    ASSERT_EQ(CreateEmpty(name, file), 0) << name;
    ASSERT_EQ(WriteAll(file, bytes.data(), bytes.size(), written), 0) << name;
    ASSERT_EQ(CloseFile(file), 0) << name;
}

// Opens the file anew by its name, so a test can see what others would find while it still holds
// the output open. Reads at most 1 MiB; a failed read fails the test.
std::string Content(const std::string& name)
{
    std::string start;
    EXPECT_TRUE(ReadRegularFileStart(name, 1 << 20, start)) << name;
    return start;
}

// The three-byte buffer forces several reads: the ten bytes of "one\r\ntwo\r\n" need at least
// four, and a further one that gets 0 marks the end. An error ends the loop too and shows up as
// missing bytes.
std::string ReadAll(PlatformFile& file)
{
    std::string bytes;
    char buffer[3];
    std::size_t got = 0;
    while (ReadSome(file, buffer, sizeof buffer, got) == 0 && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

TEST_F(PlatformFiles, NamesThatLeadToNoFileGiveTheRunsCodes)
{
    PlatformFile file;
    EXPECT_EQ(OpenForReading("missing.ls", file), CodeFileMissing);
    EXPECT_EQ(OpenForReading("nodir/missing.ls", file), CodePathMissing);
    // An empty name counts as a missing path, not as a missing file.
    EXPECT_EQ(OpenForReading("", file), CodePathMissing);
    EXPECT_EQ(OpenOutput("nodir/out.cam", file), CodePathMissing);
    EXPECT_EQ(OpenOutput("", file), CodePathMissing);
    EXPECT_EQ(OpenOutput(".", file), CodeAccessDenied);
    EXPECT_EQ(file.Handle, -1);
    EXPECT_FALSE(IsReadableFile("missing.ls"));
    EXPECT_FALSE(IsReadableFile("."));
    // Filled beforehand, so that the empty string below proves a failed read clears it.
    std::string start = "left";
    EXPECT_FALSE(ReadRegularFileStart("missing.ls", 4, start));
    EXPECT_EQ(start, "");
    // Equal names are not enough: a name that leads to no file is not the same file even as
    // itself.
    EXPECT_FALSE(NamesSameFile("missing.ls", "missing.ls"));
}

TEST_F(PlatformFiles, AFileReadsBackWhatWasWrittenAndIsKnownByItsName)
{
    Make("a.ls", "one\r\ntwo\r\n");
    Make("b.ls", "");
    EXPECT_TRUE(IsReadableFile("a.ls"));
    EXPECT_TRUE(NamesSameFile("a.ls", "a.ls"));
    EXPECT_FALSE(NamesSameFile("a.ls", "b.ls"));
    std::string start;
    // The limit of 4 falls between "\r" and "\n", which shows that line ends are counted and
    // returned as plain bytes.
    EXPECT_TRUE(ReadRegularFileStart("a.ls", 4, start));
    EXPECT_EQ(start, "one\r");
    PlatformFile file;
    ASSERT_EQ(OpenForReading("a.ls", file), 0);
    EXPECT_EQ(ReadAll(file), "one\r\ntwo\r\n");
    // A file read has no room for writes.
    std::size_t written = 9;
    EXPECT_EQ(WriteAll(file, "x", 1, written), CodeWriteFailed);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(CloseFile(file), 0);
    EXPECT_EQ(file.Handle, -1);
    // Closing again is allowed: the first close set the handle to -1, and a file without a handle
    // closes with 0.
    EXPECT_EQ(CloseFile(file), 0);
}

TEST_F(PlatformFiles, AnOutputIsLockedForItsRunAndEmptiedOnlyWhenAsked)
{
    Make("out.cam", "old\r\n");
    PlatformFile first, second;
    // Starts as "x" so that the empty string below shows OpenOutput resets it for a file that was
    // already there.
    std::string created = "x";
    ASSERT_EQ(OpenOutput("out.cam", first, &created), 0);
    EXPECT_EQ(created, "");
    EXPECT_EQ(Content("out.cam"), "old\r\n");
    // The head is read through the open file, before anything is emptied.
    char head[8];
    std::size_t got = 9;
    ASSERT_TRUE(ReadOutputStart(first, head, sizeof head, got));
    EXPECT_EQ(std::string(head, got), "old\r\n");
    EXPECT_EQ(OpenOutput("out.cam", second, &created), CodeFileLocked);
    EXPECT_EQ(second.Handle, -1);
    // The refusal has to come before the emptying, or a second run would wipe the output of the
    // first; the content check below would then find "".
    EXPECT_EQ(CreateEmpty("out.cam", second), CodeFileLocked);
    EXPECT_EQ(Content("out.cam"), "old\r\n");
    ASSERT_EQ(EmptyOutput(first), 0);
    EXPECT_EQ(Content("out.cam"), "");
    // Writing, cutting back and writing again leaves what the last write put after the cut.
    std::size_t written = 0;
    ASSERT_EQ(WriteAll(first, "12345", 5, written), 0);
    // The cut also moves the write position: "12345" becomes "123" and "ab" follows at offset 3.
    // Left at offset 5, the next write would leave a gap of two bytes.
    ASSERT_EQ(CutFile(first, 3), 0);
    ASSERT_EQ(WriteAll(first, "ab", 2, written), 0);
    EXPECT_EQ(Content("out.cam"), "123ab");
    // Gives up the lock; without this the next OpenOutput would get CodeFileLocked.
    DropFile(first);
    ASSERT_EQ(OpenOutput("out.cam", second, &created), 0);
    EXPECT_EQ(created, "");
    DropFile(second);
    RemoveFile("out.cam");
    ASSERT_EQ(OpenOutput("out.cam", second, &created), 0);
    EXPECT_EQ(created, "out.cam");
    // A file the run made is removed while still held, and only while the name leads to it.
    RemoveOutput(second, created);
    EXPECT_EQ(second.Handle, -1);
    EXPECT_FALSE(IsReadableFile("out.cam"));
}

TEST_F(PlatformFiles, ARemovedFileIsGoneByNameButStillReadsWhereItIsOpen)
{
    Make("a.ls", "kept");
    PlatformFile file;
    ASSERT_EQ(OpenForReading("a.ls", file), 0);
    RemoveFile("a.ls");
    EXPECT_FALSE(IsReadableFile("a.ls"));
    PlatformFile again;
    EXPECT_EQ(OpenForReading("a.ls", again), CodeFileMissing);
    // Makes a new file under the old name, while the handle opened earlier still leads to the
    // removed one and its bytes.
    Make("a.ls", "new");
    EXPECT_EQ(ReadAll(file), "kept");
    EXPECT_EQ(Content("a.ls"), "new");
    DropFile(file);
}

TEST_F(PlatformFiles, AnInjectedFailureGivesTheCodeOfItsErrorNumber)
{
    Make("a.ls", "bytes");
    // The code depends on the operation as well as the error: ENOENT means a missing file for Open
    // but a missing path for Create. Errors without a code of their own, such as EIO on Open, come
    // back as they are, and EINTR on Close counts as success.
    struct Case {
        PlatformOperation Operation;
        int Error;
        int Code;
    } cases[] = {
        {PlatformOperation::Open, ENOENT, CodeFileMissing},
        {PlatformOperation::Open, EMFILE, CodeTooManyFiles},
        {PlatformOperation::Open, EACCES, CodeAccessDenied},
        {PlatformOperation::Open, EIO, EIO},
        {PlatformOperation::Open, ENAMETOOLONG, ENAMETOOLONG},
        {PlatformOperation::Create, ENOENT, CodePathMissing},
        {PlatformOperation::Create, ENOTDIR, CodePathMissing},
        {PlatformOperation::Create, ENFILE, CodeTooManyFiles},
        {PlatformOperation::Create, EROFS, CodeAccessDenied},
        {PlatformOperation::Create, ENOSPC, ENOSPC},
        {PlatformOperation::Read, EIO, EIO},
        {PlatformOperation::Read, EISDIR, CodeAccessDenied},
        {PlatformOperation::Read, EOVERFLOW, EOVERFLOW},
        {PlatformOperation::Close, EIO, CodeWriteFailed},
        {PlatformOperation::Close, ENOSPC, CodeWriteFailed},
        {PlatformOperation::Close, EBADF, EBADF},
        {PlatformOperation::Close, EINTR, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(c.Operation)
                                        << ", error " << c.Error);
        ArmFault(PlatformFault{c.Operation, 1, c.Error});
        PlatformFile file;
        int code = 0;
        if (c.Operation == PlatformOperation::Create) {
            code = OpenOutput("out.cam", file);
        } else {
            // For the Read and Close rows this open must succeed, since the armed fault waits for
            // its own kind of operation.
            code = OpenForReading("a.ls", file);
            if (code == 0 && c.Operation == PlatformOperation::Read) {
                char buffer[8];
                std::size_t got = 1;
                code = ReadSome(file, buffer, sizeof buffer, got);
                EXPECT_EQ(got, 0u);
            }
            if (code == 0 && c.Operation == PlatformOperation::Close)
                code = CloseFile(file);
        }
        EXPECT_EQ(code, c.Code);
        // Needed above all for the EINTR row, whose expected 0 would also come from a close that
        // met no fault.
        EXPECT_TRUE(FaultFired());
        DropFile(file);
        DisarmFaults();
    }
}

TEST_F(PlatformFiles, AFailingWriteLetsItsRoomThroughAndTheLaterOnesNothing)
{
    PlatformFile file;
    ASSERT_EQ(CreateEmpty("out.cam", file), 0);
    // The second write takes 3 bytes of "second" and then fails; the last value makes the writes
    // after it fail too, with no room at all. The file therefore ends as "first" plus "sec".
    ArmFault(PlatformFault{PlatformOperation::Write, 2, ENOSPC, 3, true});
    std::size_t written = 0;
    EXPECT_EQ(WriteAll(file, "first", 5, written), 0);
    EXPECT_EQ(WriteAll(file, "second", 6, written), CodeWriteFailed);
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(WriteAll(file, "third", 5, written), CodeWriteFailed);
    EXPECT_EQ(written, 0u);
    // One operation per WriteAll: a failed write is not tried again. Read before DisarmFaults,
    // while the fault is still armed.
    EXPECT_EQ(CountedOperations(PlatformOperation::Write), 3);
    DisarmFaults();
    EXPECT_EQ(CloseFile(file), 0);
    EXPECT_EQ(Content("out.cam"), "firstsec");
}

} // namespace

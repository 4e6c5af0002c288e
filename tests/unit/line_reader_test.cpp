// The line reading rule and the end test, on byte strings written to a file and read back
// through buffers of many sizes, so that line ends and long lines fall across refills.
#include "text/line_reader.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Size 1 puts every byte in its own fill, so a CR and its LF never arrive together. 254 to 257 lie
// around the 255-character limit of a line, and 4096 is more than the bytes of any case in the
// table.
const std::size_t BufferSizes[] = {1, 2, 3, 7, 64, 254, 255, 256, 257, 4096};

// n characters that differ from their neighbours, so a cut in the wrong place shows.
std::string Pattern(std::size_t n, char first = 'A')
{
    std::string text;
    // The letters repeat every 26 characters, so Pattern(255) ends in 'U' (254 % 26 = 20) and the
    // first dropped character of a longer pattern is 'V'.
    for (std::size_t i = 0; i < n; ++i)
        text += static_cast<char>(first + i % 26);
    return text;
}

struct ReaderFile {
    ScratchDir Scratch;
    std::string Name;
    LineReader Reader;
};

// Returns void because ASSERT_EQ can only be used in a function without a result. The bytes must
// be on disk before the file is opened, and the reader starts only on a handle that opened.
void StartReading(ReaderFile& file, const std::string& bytes, std::size_t bufferSize)
{
    file.Name = file.Scratch / "lines.txt";
    WriteFile(file.Name, bytes);
    PlatformFile handle;
    ASSERT_EQ(OpenForReading(file.Name, handle), 0);
    StartLineReader(file.Reader, handle, "reading test file", bufferSize);
}

void StopReading(ReaderFile& file)
{
    EXPECT_EQ(CloseFile(file.Reader.File), 0);
}

// The lines a caller gets that asks EndOfFile before each ReadLine.
Lines ReadUntilEnd(ReaderFile& file)
{
    Lines lines;
    // The limit of 100 stops the loop if the end test never says yes. The longest expected list
    // has 6 lines, so it cannot shorten a right result.
    while (!EndOfFile(file.Reader) && lines.size() < 100)
        lines.emplace_back(ReadLine(file.Reader));
    return lines;
}

// Bytes is a std::string and not a C string, so that a NUL inside the text does not end it.
struct LineCase {
    const char* Name;
    std::string Bytes;
    Lines Expected;
};

// Built by count, since the literal "\0" would convert to an empty string. Both constants must
// stay above LineCases, which is initialized from them in order of definition.
const std::string Nul(1, '\0');
const std::string CtrlZText(1, CtrlZ);

// A CR ends a line and takes an LF directly after it along; any other LF is a character. So
// "\r\n\r\r\n" splits into CR LF, CR, CR LF and gives three empty lines. Characters past the 255th
// are dropped up to the next CR, a Ctrl-Z ends the text, and a last line needs no line end.
const LineCase LineCases[] = {
    {"empty file", "", {}},
    {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
    {"CR alone", "one\rtwo\r", {"one", "two"}},
    {"mixed line ends", "a\rbb\r\nccc\rdddd\r\neeeee\r", {"a", "bb", "ccc", "dddd", "eeeee"}},
    {"no final line end", "one\r\ntwo", {"one", "two"}},
    {"extra empty line", "one\r\n\r\n", {"one", ""}},
    {"empty lines only", "\r\n\r\r\n", {"", "", ""}},
    {"lone LF is a character", "a\nb\r\nc", {"a\nb", "c"}},
    {"LF line ends read as one line", "a\nb\nc\n", {"a\nb\nc\n"}},
    {"LF before CR", "a\n\rb", {"a\n", "b"}},
    {"CR CR LF", "a\r\r\nb\r\n", {"a", "", "b"}},
    {"CR LF LF", "a\r\n\nb\r\n", {"a", "\nb"}},
    {"LF at the start", "\na\r\n", {"\na"}},
    {"NUL kept", "a" + Nul + "b\r\n" + Nul + "\r\n", {"a" + Nul + "b", Nul}},
    {"tab and controls kept", "\t x\x01\x7f\xff\r\n", {"\t x\x01\x7f\xff"}},
    {"Ctrl-Z mid line", "one\r\ntw" + CtrlZText + "o\r\nthree\r\n", {"one", "tw"}},
    {"Ctrl-Z at a line start", "one\r\n" + CtrlZText + "two\r\n", {"one"}},
    {"Ctrl-Z between CR and LF", "one\r" + CtrlZText + "\ntwo\r\n", {"one"}},
    {"Ctrl-Z first", CtrlZText + "one\r\n", {}},
    {"Ctrl-Z in a long line", Pattern(300) + CtrlZText + "rest\r\n", {Pattern(255)}},
    {"Ctrl-Z in a line past the buffer", "abcdefghijkl" + CtrlZText + "mn\r\n", {"abcdefghijkl"}},
    {"254 characters", Pattern(254) + "\r\nnext\r\n", {Pattern(254), "next"}},
    {"255 characters", Pattern(255) + "\r\nnext\r\n", {Pattern(255), "next"}},
    {"256 characters", Pattern(256) + "\r\nnext\r\n", {Pattern(255), "next"}},
    {"257 characters with CR", Pattern(257) + "\rnext", {Pattern(255), "next"}},
    {"300 characters", Pattern(300) + "\r\nnext\r\n", {Pattern(255), "next"}},
    {"LF in the dropped rest", Pattern(260) + "\nxyz\r\nnext\r\n", {Pattern(255), "next"}},
    {"1000 characters at the end", "a\r\n" + Pattern(1000), {"a", Pattern(255)}},
    {"long lines among short ones",
     "ab\r\n" + Pattern(300, 'a') + "\r\ncd\r\n" + Pattern(256) + "\r\n\r\nef",
     {"ab", Pattern(255, 'a'), "cd", Pattern(255), "", "ef"}},
};

} // namespace

TEST(LineReader, ReadsLinesUntilEndOfFileSaysYes)
{
    for (const LineCase& c : LineCases) {
        for (std::size_t size : BufferSizes) {
            SCOPED_TRACE(testing::Message() << c.Name << ", buffer of " << size);
            // A new reader for each pass, so no position or end state carries over from another
            // size.
            ReaderFile file;
            StartReading(file, c.Bytes, size);
            EXPECT_EQ(ReadUntilEnd(file), c.Expected);
            // Past the end, or past a Ctrl-Z, every call gives the empty text.
            EXPECT_EQ(ReadLine(file.Reader), "");
            EXPECT_EQ(ReadLine(file.Reader), "");
            EXPECT_TRUE(EndOfFile(file.Reader));
            StopReading(file);
        }
    }
}

// Without EndOfFile between the calls, ReadLine alone has to deal with an LF left after a CR and
// with refills. The number of calls comes from the expected list.
TEST(LineReader, ReadsTheSameLinesWithoutAskingEndOfFile)
{
    for (const LineCase& c : LineCases) {
        for (std::size_t size : BufferSizes) {
            SCOPED_TRACE(testing::Message() << c.Name << ", buffer of " << size);
            ReaderFile file;
            StartReading(file, c.Bytes, size);
            Lines lines;
            for (std::size_t i = 0; i < c.Expected.size(); ++i)
                lines.emplace_back(ReadLine(file.Reader));
            EXPECT_EQ(lines, c.Expected);
            EXPECT_EQ(ReadLine(file.Reader), "");
            // An empty text from ReadLine may also be an empty line, so only this test shows that
            // the end was reached.
            EXPECT_TRUE(EndOfFile(file.Reader));
            StopReading(file);
        }
    }
}

TEST(LineReader, EndOfFileWaitsForAFinalEmptyLine)
{
    for (std::size_t size : BufferSizes) {
        SCOPED_TRACE(testing::Message() << "buffer of " << size);
        ReaderFile file;
        StartReading(file, "one\r\n\r\n", size);
        EXPECT_FALSE(EndOfFile(file.Reader));
        EXPECT_EQ(ReadLine(file.Reader), "one");
        // What remains is "\r\n", an empty line still to be read. With a buffer of 1, the LF of
        // the first line end falls in a later fill than its CR and must not count as text.
        EXPECT_FALSE(EndOfFile(file.Reader));
        EXPECT_FALSE(EndOfFile(file.Reader)); // asking twice skips nothing
        EXPECT_EQ(ReadLine(file.Reader), "");
        EXPECT_TRUE(EndOfFile(file.Reader));
        StopReading(file);
    }
}

TEST(LineReader, EndOfFileSaysYesAtACtrlZ)
{
    for (std::size_t size : BufferSizes) {
        SCOPED_TRACE(testing::Message() << "buffer of " << size);
        ReaderFile file;
        StartReading(file, "one\r\n" + CtrlZText + "two\r\n", size);
        EXPECT_EQ(ReadLine(file.Reader), "one");
        // Bytes still follow the Ctrl-Z, yet the answer is yes. The ReadLine after it must not
        // step over the Ctrl-Z and return "two".
        EXPECT_TRUE(EndOfFile(file.Reader));
        EXPECT_EQ(ReadLine(file.Reader), "");
        EXPECT_TRUE(EndOfFile(file.Reader));
        StopReading(file);
    }
}

// The fast paths of the line rule: the SSE2 line-end marks against the portable ones, and the
// line reader, with buffers of many sizes, against a byte-by-byte model of the line rule.
#include "text/line_ends.h"
#include "text/line_reader.h"

#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Random bytes in which line ends, line feeds, Ctrl-Z and NUL are frequent.
std::string RandomBytes(std::mt19937& random, std::size_t size, int ctrlZChance)
{
    const char common[] = {'a', 'b', ' ', '\r', '\n', '\r', '\0', '\x8d', '\x9a', '\x1a'};
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        char c = common[random() % 9];
        if (ctrlZChance > 0 && random() % static_cast<unsigned>(ctrlZChance) == 0)
            c = '\x1a';
        if (random() % 4 == 0)
            c = static_cast<char>(random());
        bytes += c;
    }
    return bytes;
}

} // namespace

TEST(LinePaths, MarksAreTheSameOnEveryPath)
{
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::size_t size = random() % 300;
        std::size_t offset = random() % 16; // starts off any alignment
        // Every other buffer without Ctrl-Z but for the odd random one.
        std::string bytes =
            std::string(offset, 'x') + RandomBytes(random, size, round % 2 ? 20 : 0);
        const char* data = bytes.data() + offset;
        std::vector<std::uint64_t> portable(MarkWords(size) + 1, ~0ull);
        MarkLineEndsPortable(data, size, portable.data());
        for (std::size_t i = 0; i < size; ++i) {
            bool marked = (portable[i / 64] >> (i % 64)) & 1;
            ASSERT_EQ(marked, data[i] == '\r' || data[i] == '\x1a') << "byte " << i;
        }
        for (std::size_t i = size; i < MarkWords(size) * 64; ++i)
            ASSERT_EQ((portable[i / 64] >> (i % 64)) & 1, 0u) << "bit past the end " << i;
        ASSERT_EQ(portable[MarkWords(size)], ~0ull) << "a word past the marks was written";
#ifdef LENSMITH_SSE2_LINE_ENDS
        std::vector<std::uint64_t> vector(MarkWords(size) + 1, ~0ull);
        MarkLineEndsSse2(data, size, vector.data());
        ASSERT_EQ(vector, portable) << "size " << size << " offset " << offset;
#endif
#ifdef LENSMITH_AVX2_LINE_ENDS
        if (ProcessorHasAvx2()) {
            std::vector<std::uint64_t> wide(MarkWords(size) + 1, ~0ull);
            MarkLineEndsAvx2(data, size, wide.data());
            ASSERT_EQ(wide, portable) << "size " << size << " offset " << offset;
        }
#endif
        std::vector<std::uint64_t> chosen(MarkWords(size) + 1, ~0ull);
        MarkLineEnds(data, size, chosen.data());
        ASSERT_EQ(chosen, portable);
    }
}

namespace {

// The line rule byte by byte, the way it is written down.
struct ModelReader {
    std::string Bytes;
    std::size_t Next = 0;
};

bool ModelEndOfFile(const ModelReader& model)
{
    return model.Next >= model.Bytes.size() || model.Bytes[model.Next] == '\x1a';
}

std::string ModelReadLine(ModelReader& model)
{
    std::string line;
    while (model.Next < model.Bytes.size()) {
        char c = model.Bytes[model.Next];
        if (c == '\x1a')
            break;
        ++model.Next;
        if (c == '\r') {
            if (model.Next < model.Bytes.size() && model.Bytes[model.Next] == '\n')
                ++model.Next;
            break;
        }
        if (line.size() < 255)
            line += c;
    }
    return line;
}

// Reads the file both ways, the lines through ReadLine, through EndOfFile and ReadLine,
// through a LinePlace, or through ReadLineBeforeEnd, then reads on past the end.
void ExpectSameLines(const std::string& bytes, std::size_t bufferSize, std::mt19937& random)
{
    ScratchDir scratch;
    WriteFile(scratch / "lines.txt", bytes);
    PlatformFile file;
    ASSERT_EQ(OpenForReading(scratch / "lines.txt", file), 0);
    LineReader reader;
    StartLineReader(reader, file, "reading test file", bufferSize);
    ModelReader model{bytes};
    for (int line = 1; !ModelEndOfFile(model); ++line) {
        std::string expected = ModelReadLine(model);
        std::string_view read;
        LinePlace place = PlaceOf(reader);
        switch (random() % 4) {
        case 0:
            read = ReadLine(reader);
            break;
        case 1:
            ASSERT_FALSE(EndOfFile(reader)) << "before line " << line;
            read = ReadLine(reader);
            break;
        case 2:
            // Through a copy of the place, as the LS reader reads, the general path where
            // the inline one does not take the line.
            if (ReadWholeLineAt(place, read))
                reader.Next = place.Next;
            else
                ASSERT_TRUE(ReadLineBeforeEnd(reader, read)) << "line " << line;
            break;
        default:
            ASSERT_TRUE(ReadLineBeforeEnd(reader, read)) << "line " << line;
            break;
        }
        ASSERT_EQ(std::string(read), expected) << "line " << line << " buffer " << bufferSize;
    }
    for (int extra = 0; extra < 3; ++extra) {
        std::string_view read = "unchanged";
        ASSERT_FALSE(ReadLineBeforeEnd(reader, read));
        ASSERT_TRUE(EndOfFile(reader));
        ASSERT_EQ(ReadLine(reader), "");
    }
    CloseFile(reader.File);
}

} // namespace

TEST(LinePaths, ReaderFollowsTheLineRuleWithAnyBufferSize)
{
    std::mt19937 random(11);
    const std::size_t bufferSizes[] = {1, 2, 3, 15, 64, 65, 127, 255, 256, 300, 4096, 65536};
    for (int round = 0; round < 400; ++round) {
        std::size_t size = random() % (round % 10 == 0 ? 3000 : 400);
        std::string bytes = RandomBytes(random, size, round % 3 == 0 ? 0 : 500);
        // Long lines now and then, beyond 255 characters and beyond small buffers.
        if (round % 7 == 0)
            bytes.insert(random() % (bytes.size() + 1), std::string(300 + random() % 400, 'L'));
        for (std::size_t bufferSize : bufferSizes)
            ExpectSameLines(bytes, bufferSize, random);
    }
}

TEST(LinePaths, CarriageReturnAtTheEndOfTheBufferKeepsItsLineFeed)
{
    std::mt19937 random(3);
    // With a buffer of 4 the CR of "abc\r" is its last byte and the LF comes with the next read.
    ExpectSameLines("abc\r\ndef\r\n", 4, random);
    ExpectSameLines("abc\r\n\r\n", 4, random);
    ExpectSameLines("abc\r\n\x1a\r\n", 4, random);
    ExpectSameLines("abc\r", 4, random);
}

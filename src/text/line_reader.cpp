// The line reader: large reads into a page-aligned buffer, whose carriage returns and Ctrl-Z
// are marked in one pass after each read; lines are handed out in place where they can be and
// through a small spill area where one runs past the buffer's end.
#include "text/line_reader.h"

#include "base/failure.h"
#include "text/bits.h"
#include "text/line_ends.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t PageSize = 4096;

// Refills the emptied buffer and marks its line ends; false at the end of the file.
bool FillBuffer(LineReader& reader)
{
    if (reader.FileDrained)
        return false;
    reader.BufferOffset += reader.End;
    std::size_t got = 0;
    if (reader.Bytes != nullptr) {
        got = std::min(reader.BytesLeft, reader.BufferSize);
        std::memcpy(reader.Buffer, reader.Bytes, got);
        reader.Bytes += got;
        reader.BytesLeft -= got;
    } else if (int code = ReadSome(reader.File, reader.Buffer, reader.BufferSize, got); code != 0)
        AbortRun(code, reader.Location);
    MarkLineEnds(reader.Buffer, got, reader.Marks.data());
    // The stop behind the text: a byte that ends no line, marked, so that every search for a
    // mark ends by End at the latest.
    reader.Buffer[got] = 0;
    std::uint64_t stop = std::uint64_t{1} << got % MarkBitsPerWord;
    std::uint64_t& last = reader.Marks[got / MarkBitsPerWord];
    last = got % MarkBitsPerWord == 0 ? stop : last | stop;
    reader.Next = 0;
    reader.End = got;
    reader.FileDrained = got == 0;
    return got > 0;
}

bool HaveByte(LineReader& reader)
{
    return reader.Next < reader.End || FillBuffer(reader);
}

// Only a carriage return at the very end of the buffer leaves its line feed to the next fill.
void SkipPendingLineFeed(LineReader& reader)
{
    reader.LineFeedPending = false;
    if (HaveByte(reader) && reader.Buffer[reader.Next] == '\n')
        ++reader.Next;
}

// Offset of the first carriage return or Ctrl-Z from Next on, or End when there is none.
std::size_t FindLineEnd(const LineReader& reader)
{
    std::size_t word = reader.Next / MarkBitsPerWord;
    std::uint64_t bits = reader.Marks[word] & (~std::uint64_t{0} << reader.Next % MarkBitsPerWord);
    while (bits == 0)
        bits = reader.Marks[++word];
    return word * MarkBitsPerWord + static_cast<std::size_t>(LowestSetBit(bits));
}

// Moves past the line end at end: a carriage return with its line feed, or a Ctrl-Z, which
// stays unread.
void PassLineEnd(LineReader& reader, std::size_t end)
{
    reader.LineEndOffset = reader.BufferOffset + end;
    if (reader.Buffer[end] != '\r') {
        reader.Next = reader.End = end;
        reader.FileDrained = true;
        reader.Stopped = true;
        return;
    }
    reader.Next = end + 1;
    if (reader.Next == reader.End)
        reader.LineFeedPending = true;
    else if (reader.Buffer[reader.Next] == '\n')
        ++reader.Next;
}

void Spill(LineReader& reader, const char* bytes, std::size_t size)
{
    std::size_t room = MaxTextLength - reader.SpillLength;
    std::size_t taken = std::min(size, room);
    std::memcpy(reader.Spill + reader.SpillLength, bytes, taken);
    reader.SpillLength += taken;
}

// A line that runs past the end of the buffer, gathered in the spill area over the refills.
std::string_view ReadSpilledLine(LineReader& reader)
{
    reader.SpillLength = 0;
    while (HaveByte(reader)) {
        std::size_t end = FindLineEnd(reader);
        Spill(reader, reader.Buffer + reader.Next, end - reader.Next);
        if (end < reader.End) {
            PassLineEnd(reader, end);
            return std::string_view(reader.Spill, reader.SpillLength);
        }
        reader.Next = reader.End;
    }
    reader.LineEndOffset = reader.BufferOffset + reader.End; // the file ended the line
    return std::string_view(reader.Spill, reader.SpillLength);
}

} // namespace

void StartLineReader(LineReader& reader, PlatformFile file, std::string location,
                     std::size_t bufferSize)
{
    reader.File = file;
    reader.Location = std::move(location);
    // The stop byte behind the text, and the slack behind it.
    reader.Storage.assign(PageSize + bufferSize + 1 + LineReadSlack, 0);
    auto address = reinterpret_cast<std::uintptr_t>(reader.Storage.data());
    reader.Buffer = reader.Storage.data() + (PageSize - address % PageSize) % PageSize;
    reader.BufferSize = bufferSize;
    reader.Marks.assign(MarkWords(bufferSize + 1) + 1, 0); // the inline path reads a word ahead
    reader.Next = reader.End = 0;
    reader.FileDrained = reader.Stopped = reader.LineFeedPending = false;
    reader.SpillLength = 0;
    reader.BufferOffset = reader.LineEndOffset = 0;
    reader.Bytes = nullptr;
    reader.BytesLeft = 0;
}

void StartLineReaderOnBytes(LineReader& reader, std::string_view bytes, std::string location,
                            std::size_t bufferSize)
{
    StartLineReader(reader, PlatformFile{}, std::move(location), bufferSize);
    // Never null, so that an empty text is read as an empty file rather than from File.
    reader.Bytes = bytes.data() != nullptr ? bytes.data() : "";
    reader.BytesLeft = bytes.size();
}

std::uint64_t NextLineOffset(LineReader& reader)
{
    if (reader.LineFeedPending)
        SkipPendingLineFeed(reader);
    return reader.BufferOffset + reader.Next;
}

std::string_view ReadLineSlowly(LineReader& reader)
{
    if (reader.LineFeedPending)
        SkipPendingLineFeed(reader);
    if (reader.Stopped)
        return {};
    if (reader.Next < reader.End) {
        std::size_t end = FindLineEnd(reader);
        if (end < reader.End) {
            const char* start = reader.Buffer + reader.Next;
            std::size_t length = end - reader.Next;
            PassLineEnd(reader, end);
            return std::string_view(start, std::min(length, MaxTextLength));
        }
    }
    return ReadSpilledLine(reader);
}

bool EndOfFileSlowly(LineReader& reader)
{
    if (reader.LineFeedPending)
        SkipPendingLineFeed(reader);
    return reader.Stopped || !HaveByte(reader) || reader.Buffer[reader.Next] == CtrlZ;
}

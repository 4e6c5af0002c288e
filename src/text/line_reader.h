// Reading a text file line by line: a line ends at a carriage return (a line feed right after
// it belongs to it), is cut to 255 characters, and a Ctrl-Z ends the readable text.
#pragma once

#include "platform/files.h"
#include "text/bits.h"
#include "text/line_ends.h"
#include "text/text.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

struct LineReader {
    PlatformFile File;
    std::string Location;           // names the file in a failure: "reading LS file demo.ls"
    std::vector<char> Storage;      // holds Buffer, aligned to a page
    char* Buffer = nullptr;         // filled from the file, its size fixed when the reader starts
    std::size_t BufferSize = 0;
    std::vector<std::uint64_t> Marks; // one bit for each carriage return and Ctrl-Z in Buffer,
                                      // one for the stop byte at End, and a word to spare
    std::size_t Next = 0;           // first byte of Buffer not yet read
    std::size_t End = 0;            // one past the last byte the file gave; Next after a Ctrl-Z
    bool FileDrained = false;       // the file has no more bytes, or a Ctrl-Z ended them
    bool Stopped = false;           // a Ctrl-Z ended the readable text
    bool LineFeedPending = false;   // the last line ended in a carriage return at End
    char Spill[MaxTextLength] = {}; // the kept characters of a line that ran past the buffer
    std::size_t SpillLength = 0;
    std::uint64_t BufferOffset = 0; // where Buffer[0] lies in the file
    std::uint64_t LineEndOffset = 0; // set by the general path alone: where the line it read
                                     // ended in the file (its carriage return, its Ctrl-Z or
                                     // the file's end)
    const char* Bytes = nullptr;    // a text held in memory read in place of File, when set
    std::size_t BytesLeft = 0;
};

void StartLineReader(LineReader& reader, PlatformFile file, std::string location,
                     std::size_t bufferSize);

// The same over a text held in memory, which must outlive the reader: a page or a module
// hands over the bytes of a file it holds, and they are read as the file would be.
void StartLineReaderOnBytes(LineReader& reader, std::string_view bytes, std::string location,
                            std::size_t bufferSize);

// The next line, valid until the next call on the reader; the empty text at the end.
inline std::string_view ReadLine(LineReader& reader);

// True when no character is left to read or the next one is Ctrl-Z.
inline bool EndOfFile(LineReader& reader);

// EndOfFile, and when that says no, ReadLine: false at the end of the readable text.
inline bool ReadLineBeforeEnd(LineReader& reader, std::string_view& line);

// Where the next line begins in the file, for a reader of the file that records where each
// line lies: a line feed left behind by the last line's carriage return is passed first, as
// the next read would pass it.
std::uint64_t NextLineOffset(LineReader& reader);

// The general paths of these, out of line: refills, a line that runs past the buffer, a
// pending line feed, a Ctrl-Z, the end of the file.
std::string_view ReadLineSlowly(LineReader& reader);
bool EndOfFileSlowly(LineReader& reader);

// Below, the common case inline: a line that ends in a carriage return and a line feed
// within the buffer, found in the marks. Where Next has reached End, after a Ctrl-Z too,
// the general path takes over. Behind the text the buffer holds a stop byte, 0, marked, and
// behind that LineReadSlack bytes that the inline path may read but never takes as text.

inline constexpr std::size_t LineReadSlack = 64;

// The reader's place for the inline path, in a copy that a loop over many lines keeps in
// registers: the reader's own Next, stored for each line, would be loaded again from memory
// for the next one, on the path from each line end to the next.
struct LinePlace {
    const char* Buffer;
    const std::uint64_t* Marks;
    std::size_t Next;
};

inline LinePlace PlaceOf(const LineReader& reader)
{
    return LinePlace{reader.Buffer, reader.Marks.data(), reader.Next};
}

// The line from place.Next when it ends in CR LF inside the buffer, place.Next moved past
// it; false otherwise, place unchanged.
inline bool ReadWholeLineAt(LinePlace& place, std::string_view& line)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;
    // The marks from Next on, out of the 8 bytes of marks that hold Next's: one load and one
    // shift, so that a line that crosses a word needs no loop, whose branch could not be
    // foreseen. The first 57 bits are Next's and those of the bytes behind it, kept in a word
    // of the machine's size; its last bit is set, so that the scan ends there at the latest,
    // at a byte that is a carriage return only where it is marked anyway.
    constexpr unsigned lastBit = sizeof(std::size_t) >= 8 ? 56 : 31;
    std::size_t next = place.Next;
    std::uint64_t window;
    std::memcpy(&window, reinterpret_cast<const char*>(place.Marks) + next / 8, 8);
    std::size_t bits = static_cast<std::size_t>(window >> next % 8) | std::size_t{1} << lastBit;
    std::size_t end = next + static_cast<unsigned>(std::countr_zero(bits));
    // One compare for CR LF. The stop byte at End and a Ctrl-Z are neither, so a line that
    // reaches End goes the general way, as does Next at End; the slack behind the stop byte
    // holds the bytes read past it.
    std::uint16_t pair;
    std::memcpy(&pair, place.Buffer + end, 2);
    if (pair != ('\r' | '\n' << 8))
        return false;
    place.Next = end + 2;
    // Shorter than 57 characters (32 with words of 32 bits), so nothing to cut.
    line = std::string_view(place.Buffer + next, end - next);
    return true;
}

// The same on the reader itself.
inline bool ReadWholeLine(LineReader& reader, std::string_view& line)
{
    LinePlace place = PlaceOf(reader);
    if (!ReadWholeLineAt(place, line))
        return false;
    reader.Next = place.Next;
    return true;
}

inline std::string_view ReadLine(LineReader& reader)
{
    std::string_view line;
    if (ReadWholeLine(reader, line))
        return line;
    return ReadLineSlowly(reader);
}

inline bool EndOfFile(LineReader& reader)
{
    if (reader.Next < reader.End)
        return reader.Buffer[reader.Next] == CtrlZ;
    return EndOfFileSlowly(reader);
}

inline bool ReadLineBeforeEnd(LineReader& reader, std::string_view& line)
{
    if (ReadWholeLine(reader, line))
        return true;
    if (EndOfFile(reader))
        return false;
    line = ReadLineSlowly(reader);
    return true;
}

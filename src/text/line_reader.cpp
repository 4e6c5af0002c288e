// The line reader: large reads into a fixed buffer, lines handed out in place where they can
// be and through a small spill area where one runs past the buffer's end.
#include "text/line_reader.h"

#include "app/failure.h"

#include <algorithm>
#include <cstring>

namespace {

// Refills the emptied buffer; false at the end of the file.
bool FillBuffer(LineReader& reader)
{
    if (reader.FileDrained)
        return false;
    std::size_t got = 0;
    int code = ReadSome(reader.File, reader.Buffer.data(), reader.Buffer.size(), got);
    if (code != 0)
        AbortRun(code, reader.Location);
    reader.Next = 0;
    reader.End = got;
    reader.FileDrained = got == 0;
    return got > 0;
}

bool HaveByte(LineReader& reader)
{
    return reader.Next < reader.End || FillBuffer(reader);
}

void SkipPendingLineFeed(LineReader& reader)
{
    if (!reader.LineFeedPending)
        return;
    reader.LineFeedPending = false;
    if (HaveByte(reader) && reader.Buffer[reader.Next] == '\n')
        ++reader.Next;
}

// Offset of the first carriage return or Ctrl-Z, or size when there is none.
std::size_t FindLineEnd(const char* bytes, std::size_t size)
{
    const void* carriageReturn = std::memchr(bytes, '\r', size);
    std::size_t limit = carriageReturn ? static_cast<const char*>(carriageReturn) - bytes : size;
    const void* ctrlZ = std::memchr(bytes, CtrlZ, limit);
    return ctrlZ ? static_cast<const char*>(ctrlZ) - bytes : limit;
}

void Spill(LineReader& reader, const char* bytes, std::size_t size)
{
    std::size_t room = MaxTextLength - reader.SpillLength;
    std::size_t taken = std::min(size, room);
    std::memcpy(reader.Spill + reader.SpillLength, bytes, taken);
    reader.SpillLength += taken;
}

} // namespace

void StartLineReader(LineReader& reader, PlatformFile file, std::string location,
                     std::size_t bufferSize)
{
    reader.File = file;
    reader.Location = std::move(location);
    reader.Buffer.assign(bufferSize, 0);
    reader.Next = reader.End = 0;
    reader.FileDrained = reader.Stopped = reader.LineFeedPending = false;
    reader.SpillLength = 0;
}

std::string_view ReadLine(LineReader& reader)
{
    SkipPendingLineFeed(reader);
    if (reader.Stopped)
        return {};
    bool spilled = false;
    reader.SpillLength = 0;
    while (HaveByte(reader)) {
        const char* start = reader.Buffer.data() + reader.Next;
        std::size_t available = reader.End - reader.Next;
        std::size_t length = FindLineEnd(start, available);
        if (length == available) {
            Spill(reader, start, length);
            spilled = true;
            reader.Next = reader.End;
            continue;
        }
        reader.Next += length;
        if (start[length] == '\r') {
            ++reader.Next;
            reader.LineFeedPending = true;
        } else {
            reader.Stopped = true; // the Ctrl-Z stays unread
        }
        if (!spilled)
            return std::string_view(start, std::min(length, MaxTextLength));
        Spill(reader, start, length);
        break;
    }
    return std::string_view(reader.Spill, reader.SpillLength);
}

bool EndOfFile(LineReader& reader)
{
    SkipPendingLineFeed(reader);
    return reader.Stopped || !HaveByte(reader) || reader.Buffer[reader.Next] == CtrlZ;
}

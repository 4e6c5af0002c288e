// Fuzz target for the area file reader. The first byte chooses the size of the line reader's
// buffer (1 to 4096 bytes), the rest is the area file. The reader must end normally or through
// FailWith with one of its two messages, build a well-formed AreaList, and read the same list
// whatever the buffer size.
#include "areas/area_reader.h"
#include "base/failure.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct Reading {
    std::string End; // the FailWith line, empty after a normal end
    std::string Areas;
};

bool InRealRange(const Vec3& p)
{
    for (Real c : {p.x, p.y, p.z})
        if (!std::isfinite(c) || std::fabs(c) >= RealRangeLimit)
            return false;
    return true;
}

void Describe(std::string& out, const Vec3& p)
{
    char text[128];
    std::snprintf(text, sizeof text, " (%a,%a,%a)", p.x, p.y, p.z);
    out += text;
}

// Every record but the open one is a box or a sphere; boxes have sorted corners.
void CheckAreas(const AreaList& list, bool ended, std::string_view file, std::string& described)
{
    FuzzCheck(list.Head != nullptr, "the AreaList has no tail record", file);
    std::size_t lines = 1;
    for (char c : file)
        lines += c == '\r';
    std::size_t records = 0;
    for (const AreaRecord* area = list.Head; area->Next != nullptr; area = area->Next) {
        ++records;
        bool box = area->Kind == AreaKind::Box;
        FuzzCheck(box || area->Kind == AreaKind::Sphere, "a listed record holds no area", file);
        FuzzCheck(InRealRange(area->PointA) && InRealRange(area->Stay),
                  "an area point is beyond the Real range", file);
        FuzzCheck(!box || (area->PointA.x <= area->PointB.x && area->PointA.y <= area->PointB.y &&
                           area->PointA.z <= area->PointB.z),
                  "a box's corners are not sorted", file);
        described += box ? "box" : "sphere";
        Describe(described, area->PointA);
        Describe(described, box ? area->PointB : Vec3{area->PointB.x, 0, 0});
        Describe(described, area->Stay);
        Describe(described, area->View);
        described += '\n';
    }
    FuzzCheck(records <= lines, "more areas than lines", file);
    const AreaRecord* tail = list.Head;
    while (tail->Next != nullptr)
        tail = tail->Next;
    if (!ended)
        FuzzCheck(tail->Kind == AreaKind::None || tail->Kind == AreaKind::Note,
                  "the tail record holds an area", file);
}

Reading ReadWith(std::string_view file, std::size_t bufferSize)
{
    LineReader reader;
    StartLineReader(reader, MemoryFile(file), "reading area file fuzz.zdf", bufferSize);
    AreaList list;
    Reading reading;
    try {
        ReadAreaFile(reader, list);
    } catch (const RunEnd& end) {
        FuzzCheck(end.DataError, "the area reader ended the run as a failure of the system",
                  end.Line);
        std::string_view line = end.Line;
        FuzzCheck(line.starts_with("Error: Unknown instruction ") ||
                      line.starts_with("Error: Number expected - ") ||
                      line.starts_with("Error: Line feed in line "),
                  "the area reader failed with another message", line);
        FuzzCheck(line.size() <= 7 + MaxTextLength, "a message longer than 255 characters", line);
        reading.End = end.Line;
    }
    CheckAreas(list, !reading.End.empty(), file, reading.Areas);
    ReleaseAreaList(list);
    DropFile(reader.File);
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Small buffers make lines run across refills; 255 and its neighbours meet the line cut.
    const std::size_t sizes[] = {1, 2, 3, 4, 5, 7, 8, 13, 16, 64, 254, 255, 256, 257, 1000, 4096};
    std::size_t bufferSize = sizes[data[0] % 16];
    std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    Reading small = ReadWith(file, bufferSize);
    Reading large = ReadWith(file, 64 * 1024);
    FuzzCheck(small.End == large.End, "the buffer size changed how the reading ended", file);
    FuzzCheck(small.Areas == large.Areas, "the buffer size changed the areas", file);
    return 0;
}

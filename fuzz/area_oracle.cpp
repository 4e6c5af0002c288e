// The area reader as a filter, for the fuzz target of the studio's area editing: reads area
// files from standard input and prints how the reader ends on each, the areas it holds and
// the rows it records, so that a script can view the rows as the studio does and hold that
// view, and what the studio's edits make of a file, against the program's reading.
//   input:  for each file, its length in bytes in decimal and a line feed, then its bytes
//   output: for each file, "end" and the reader's error line (nothing after "end" when it
//           read the whole file), then one line for each area, then "record", the length of
//           a run record in decimal and a line feed, the record's bytes (its rows part those
//           the reader recorded, the others empty), and ".". An area line is its kind (box
//           or sphere), its line number, and the twelve numbers of its first point, second
//           point (a sphere's radius and two zeros), stay point and view point
#include "areas/area_reader.h"
#include "base/failure.h"
#include "fuzz_support.h"
#include "map/page/run_record.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

namespace {

void PrintPoint(const Vec3& p)
{
    std::printf(" %.17g %.17g %.17g", p.x, p.y, p.z);
}

void ReadOne(std::string_view file)
{
    LineReader reader;
    StartLineReader(reader, MemoryFile(file), "reading area file oracle.zdf", 64 * 1024);
    AreaList list;
    AreaRows rows;
    std::string end;
    try {
        ReadAreaFile(reader, list, nullptr, &rows);
    } catch (const RunEnd& stop) {
        end = " " + stop.Line;
    }
    // The line may hold any byte but CR and LF, NUL too.
    std::printf("end");
    std::fwrite(end.data(), 1, end.size(), stdout);
    std::printf("\n");
    for (const AreaRecord* area = list.Head; area != nullptr && area->Next != nullptr;
         area = area->Next) {
        bool box = area->Kind == AreaKind::Box;
        std::printf("%s %u", box ? "box" : "sphere", static_cast<unsigned>(area->Line));
        PrintPoint(area->PointA);
        PrintPoint(box ? area->PointB : Vec3{area->PointB.x, 0, 0});
        PrintPoint(area->Stay);
        PrintPoint(area->View);
        std::printf("\n");
    }
    // A picture with no file gathers the record whole.
    PictureOut picture;
    DrawRunRecord(picture, RecordedRun{}, {}, "", rows);
    EndPicture(picture);
    const std::string& record = picture.Text;
    std::printf("record %zu\n", record.size());
    std::fwrite(record.data(), 1, record.size(), stdout);
    std::printf(".\n");
    ReleaseAreaList(list);
    DropFile(reader.File);
}

} // namespace

int main()
{
    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    while (at < input.size()) {
        std::size_t newline = input.find('\n', at);
        if (newline == std::string::npos)
            break;
        std::size_t length = std::stoul(input.substr(at, newline - at));
        ReadOne(std::string_view(input).substr(newline + 1, length));
        at = newline + 1 + length;
    }
    return 0;
}

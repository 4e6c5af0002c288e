// lensmith-parse-only LS: the yardstick of the benchmark. It reads an LS file once, as lensmith
// does, with the same line reader (the same buffer and line-end scan) and the same number
// reading for the value of every origin line, but decides nothing and writes no file; it
// prints how many lines and values it read and their sum, so that no reading can be skipped.
#include "base/failure.h"
#include "platform/files.h"
#include "run/run_files.h"
#include "text/fixed_point.h"
#include "text/line_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Columns 3 to 10 read "origin_x", "origin_y" or "origin_z", columns 12 to L - 1 hold the
// value, as lensmith reads them.
bool IsOriginLine(std::string_view line)
{
    return line.size() >= 10 && std::memcmp(line.data() + 2, "origin_", 7) == 0 &&
           line[9] >= 'x' && line[9] <= 'z';
}

std::string_view OriginValue(std::string_view line)
{
    return line.size() < 13 ? std::string_view() : line.substr(11, line.size() - 12);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lensmith-parse-only LS\n");
        return 2;
    }
    PlatformFile file;
    if (int code = OpenForReading(argv[1], file); code != 0) {
        std::fprintf(stderr, "lensmith-parse-only: cannot open %s (code %d)\n", argv[1], code);
        return 1;
    }
    std::uint64_t lines = 0, values = 0;
    double sum = 0;
    bool readGenerally = false;
    try {
        LineReader reader;
        StartLineReader(reader, file, std::string("reading LS file ") + argv[1], LsBufferSize);
        // The reader's place in a register copy between the general reads, as lensmith's
        // record loop keeps it.
        std::string_view line;
        LinePlace place = PlaceOf(reader);
        while (true) {
            if (!ReadWholeLineAt(place, line)) {
                reader.Next = place.Next;
                if (!ReadLineBeforeEnd(reader, line))
                    break;
                place = PlaceOf(reader);
            }
            ++lines;
            if (IsOriginLine(line)) {
                sum += ParseNumberWithRoom(OriginValue(line), 11, readGenerally);
                ++values;
            }
        }
    } catch (const RunEnd& end) {
        std::fprintf(stderr, "lensmith-parse-only: %s\n", end.Line.c_str());
        return 1;
    }
    std::printf("%llu lines, %llu origin values, sum %.17g\n",
                static_cast<unsigned long long>(lines), static_cast<unsigned long long>(values),
                sum);
    return 0;
}

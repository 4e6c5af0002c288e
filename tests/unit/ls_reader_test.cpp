// The LS block reader at its seam: where ReadBlockPart stops in an LS text, what it leaves in
// DemoState at each stop, and the errors that end the reading.
#include "demo/ls_reader.h"

#include "base/failure.h"
#include "platform/files.h"
#include "text/line_reader.h"

#include "crlf_lines.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string PointText(const Vec3& p)
{
    std::ostringstream text;
    text << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return text.str();
}

// One stop as a text: the part and what DemoState says of it.
std::string StopText(BlockPart part, const DemoState& demo)
{
    // Each part prints only the fields that belong to it, so a value left in DemoState by an
    // earlier stop does not show in the text of a later one.
    switch (part) {
    case BlockPart::TimeLine:
        // TimeText is already in seconds with eight decimals: the line " time 2:05.250;" gives 2 *
        // 60 + 5.25, printed as "time 125.25000000".
        return "time " + demo.TimeText;
    case BlockPart::OtherRecord:
        // A record without origin lines shows the coordinates of the records before it: entity 4
        // prints (0, 8, 0) after entity 3 set y to 8.
        return "entity " + std::to_string(demo.OtherEntity) + " at " + PointText(demo.OtherPos) +
               (demo.IsProjectile ? " projectile" : "");
    case BlockPart::Closed:
        return "closed, focus at " + PointText(demo.FocusPos) + (demo.FocusFired ? " fired" : "");
    case BlockPart::DemoEnded:
        return "demo ended";
    }
    // Reached only by a value outside the named parts. No case expects "?", so such a part fails
    // the comparison.
    return "?";
}

// Every stop of the text read block by block for the focus entity 1, then the error that
// ended it, if one did.
std::vector<std::string> Stops(const std::string& ls, RecordStops listened)
{
    ScratchDir scratch;
    std::string name = scratch / "demo.ls";
    WriteFile(name, ls);
    PlatformFile file;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(OpenForReading(name, file), 0);
    LineReader reader;
    StartLineReader(reader, file, "reading LS file " + name, 64 * 1024);
    DemoState demo;
    StartDemoState(demo, "1");
    // Decides which records of other entities end a call of ReadBlockPart. With Projectiles,
    // entity 3 at x 8 gives no stop of its own, yet the grenade after it shows (8, 0, 0).
    demo.OtherRecordStops = listened;
    std::vector<std::string> stops;
    bool lineFeedSeen = false;
    try {
        // FailNoBlock leaves by throwing RunEnd, so the loop below runs only once a block has been
        // found.
        if (!SkipToFirstBlock(reader, lineFeedSeen))
            FailNoBlock(lineFeedSeen);
        // Starting from Closed makes the first pass prepare a block just as the passes after a
        // closed block do.
        for (BlockPart part = BlockPart::Closed; part != BlockPart::DemoEnded;) {
            if (part == BlockPart::Closed) {
                // The end of the file is asked for only between blocks. A text that stops right
                // after "}" ends here without a "demo ended" entry, while a trailer or a lone
                // "block {" still goes to ReadBlockPart, which reports DemoEnded. An end inside a
                // block with content comes back as an error instead.
                if (EndOfFile(reader))
                    break;
                StartBlock(demo);
            }
            part = ReadBlockPart(reader, demo);
            stops.push_back(StopText(part, demo));
        }
    } catch (const RunEnd& end) {
        // The stops collected before the error stay in front of it, so a block cut off after its
        // time line gives the time and then the error line.
        stops.push_back(end.Line);
    }
    // Placed after the catch so that the file is dropped both after a normal end and after a
    // RunEnd.
    DropFile(reader.File);
    return stops;
}

struct ReaderCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    std::string Ls;
    std::vector<std::string> Stops;
    // Cases that leave this out stop after every record of another entity.
    RecordStops Listened = RecordStops::Every;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReaderCase. Without it a failure would show the case as raw bytes.
void PrintTo(const ReaderCase& c, std::ostream* out)
{
    *out << c.Name;
}

// A time line's value stands in columns 7 to L - 2, so " time 1.50;" is at 1.5.
const ReaderCase ReaderCases[] = {
    {"ABlockWithTheFocusEntityAndARocket",
     CrLf({"header line", "block {", " time 1.50;", " updateentity {", "  entity 1;",
           "  origin_x 10;", "  origin_y -20.5;", "  origin_z 30;", "  frame 107;", " }",
           " updateentity {", "  entity 7;", "  origin_x 40;", "  origin_y 50;", "  origin_z 60;",
           "  model progs/missile.mdl", " }", "}"}),
     {"time 1.50000000", "entity 7 at (40, 50, 60) projectile",
      "closed, focus at (10, -20.5, 30) fired"}},
    {"MinutesAndSeconds", CrLf({"block {", " time 2:05.250;", "}"}),
     {"time 125.25000000", "closed, focus at (0, 0, 0)"}},
    {"TheFocusEntityByItsWholeLineTheFrameByItsColumns",
     CrLf({"block {", " updateentity {", "  entity 10;", "  origin_x 5;", " }", " updateentity {",
           "  entity 1;", "  frame 1070;", " }", "}"}),
     {"entity 10 at (5, 0, 0)", "closed, focus at (0, 0, 0) fired"}},
    {"AGrenadeIsAProjectileAndOriginsStayBetweenRecords",
     CrLf({"block {", " updateentity {", "  entity 3;", "  origin_y 8;",
           "  model progs/grenade.mdl", " }", " updateentity {", "  entity 4;", " }", "}"}),
     {"entity 3 at (0, 8, 0) projectile", "entity 4 at (0, 8, 0)",
      "closed, focus at (0, 0, 0)"}},
    {"TwoBlocksAndIgnoredLinesAfterThem",
     CrLf({"block {", " time 1.00;", "}", "block {", " time 2.00;", " other words;", "}", "trailer"}),
     {"time 1.00000000", "closed, focus at (0, 0, 0)", "time 2.00000000",
      "closed, focus at (0, 0, 0)", "demo ended"}},
    {"AnEmptyLastBlockIsNoBlock", CrLf({"block {", "}", "block {"}),
     {"closed, focus at (0, 0, 0)", "demo ended"}},
    {"TheFileEndsInABlock", CrLf({"block {", " time 1.00;"}),
     {"time 1.00000000", "Error: Unexpected end of LS file"}},
    {"TheFileEndsInARecord", CrLf({"block {", " updateentity {", "  entity 1;"}),
     {"Error: Unexpected end of LS file"}},
    {"ABadTime", CrLf({"block {", " time 1:x0;", "}"}), {"Error: Bad time value: 1:x"}},
    {"ABadEntityNumber", CrLf({"block {", " updateentity {", "  entity x;", " }", "}"}),
     {"Error: Bad entity number"}},
    {"NoBlock", CrLf({"time 1;"}), {"Error: No block found in LS file"}},
    {"StopsAfterProjectilesAlone",
     CrLf({"block {", " updateentity {", "  entity 3;", "  origin_x 8;", " }", " updateentity {",
           "  entity 4;", "  model progs/grenade.mdl", " }", "}"}),
     {"entity 4 at (8, 0, 0) projectile", "closed, focus at (0, 0, 0)"},
     RecordStops::Projectiles},
    {"StopsAfterNoRecordButReadsThem",
     CrLf({"block {", " updateentity {", "  entity 3;", "  origin_x 8;", " }", " updateentity {",
           "  entity 1;", "  origin_x 2;", " }", " updateentity {", "  entity x;", " }", "}"}),
     {"Error: Bad entity number"}, RecordStops::None},
    // Values of records read past are kept as text until a record that stops shows them: the
    // latest value of each coordinate, whichever form it had.
    {"ValuesOfRecordsReadPastReachTheNextStop",
     CrLf({"block {", " updateentity {", "  entity 3;", "  origin_x -1.250000;",
           "  origin_y 20.500000;", "  origin_z 4.000000;", " }", " updateentity {", "  entity 5;",
           "  origin_y 0.062500;", " }", " updateentity {", "  entity 4;", "  origin_z -3.125000;",
           "  model progs/grenade.mdl", " }", " updateentity {", "  entity 6;",
           "  origin_x 1.500000;", " }", " updateentity {", "  entity 8;", "  origin_x 7;", " }",
           " updateentity {", "  entity 7;", "  origin_y 2e1;", "  model progs/missile.mdl", " }",
           "}"}),
     {"entity 4 at (-1.25, 0.0625, -3.125) projectile", "entity 7 at (7, 20, -3.125) projectile",
      "closed, focus at (0, 0, 0)"},
     RecordStops::Projectiles},
    {"ABadValueInARecordReadPast",
     CrLf({"block {", " updateentity {", "  entity 3;", "  origin_x 12.500000;",
           "  origin_y 1.25.5;", " }", "}"}),
     {"Error: Number expected - 1.25.5"}, RecordStops::None},
};

class ReadBlockPartCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReadBlockPartCases, StopAfterEachTimeLineRecordAndBlock)
{
    // Comparing whole vectors checks order and count too, so an extra, missing or swapped stop
    // fails the case.
    EXPECT_EQ(Stops(GetParam().Ls, GetParam().Listened), GetParam().Stops);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ReadBlockPartCases, testing::ValuesIn(ReaderCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

// lensmap's record run: lensmith's console, CAM file and status for the same files and
// switches, the page's data as lensmap's page holds it, and the area file's rows as its
// reader read them.
#include "demo_generator.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs lensmap and lensmith on the same demo, area file and switches, and holds lensmap's binary
// run record to what lensmith does. RunBoth makes the two runs in one scratch directory,
// ReadRecord splits the record into its parts with U32 reading the integers, and
// ExpectLensmithsRun compares console, status and CAM file. Tests on small area files check rows,
// spans and error rows against worked values; tests on generated demos compare the record's page
// data with an HTML page from a further lensmap run. U32 checks no bounds, so four bytes must
// exist at the offset it is given.
std::uint32_t U32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // The lowest byte is stored first, so the loop starts at the highest: bytes 2C 01 00 00 give
    // 0, 0, 1, then 1 * 256 + 44 = 300. Without the cast a byte of 0x80 or more could be
    // sign-extended over the bits above it.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// One line of the area file. Start and ContentEnd are offsets into the whole file, without the
// line ending; Spans are half-open and count from Start. FirstValue is an index into
// RecordParts::Values, and StayRow is a row number counted from 1, with 0 for none.
struct Row {
    std::uint32_t Start, ContentEnd, FirstValue;
    int Kind, Flags;
    std::vector<std::pair<int, int>> Spans;
    std::uint32_t StayRow;
};

// The record taken apart. The defaults stay in place when a run leaves no record, so tests that
// need rows assert their number before indexing them.
struct RecordParts {
    std::uint32_t Status = 0;
    std::string Run, Page, Places;
    std::vector<Row> Rows;
    std::vector<double> Values;
    std::uint32_t End = 0;
};

RecordParts ReadRecord(const std::string& bytes)
{
    RecordParts record;
    // These are EXPECTs because gtest's ASSERT macros need a function that returns void; a
    // mismatch is reported and reading goes on.
    EXPECT_EQ(bytes.substr(0, 16), "LensmapRunRecord");
    EXPECT_EQ(U32(bytes, 16), 3u);
    record.Status = U32(bytes, 20);
    // Each part has an offset from the start of the record and a length, 8 bytes a pair from byte
    // 32. Part 2, the row table, has its pair at 48 and 52.
    auto part = [&](int i) { return bytes.substr(U32(bytes, 32 + 8 * i), U32(bytes, 36 + 8 * i)); };
    record.Run = part(0);
    record.Page = part(1);
    record.Places = part(3);
    std::string table = part(2);
    std::uint32_t rows = U32(table, 0), values = U32(table, 4);
    record.End = U32(table, 8);
    for (std::uint32_t r = 0; r < rows; ++r) {
        // The table has a 16-byte head and 40 bytes a row, so the third row (r = 2) starts at 96.
        // Widening r first keeps the product out of 32-bit arithmetic where size_t is wider.
        std::size_t at = 16 + 40 * std::size_t{r};
        Row row{U32(table, at), U32(table, at + 4), U32(table, at + 8),
                static_cast<unsigned char>(table[at + 12]), static_cast<unsigned char>(table[at + 13]), {},
                U32(table, at + 36)};
        // Byte 14 holds the number of spans and the pairs start at byte 16. Ten pairs, as a P row
        // with two full points has, end at byte 36, just where StayRow begins.
        for (int s = 0; s < static_cast<unsigned char>(table[at + 14]); ++s)
            row.Spans.emplace_back(static_cast<unsigned char>(table[at + 16 + 2 * s]),
                                   static_cast<unsigned char>(table[at + 17 + 2 * s]));
        record.Rows.push_back(row);
    }
    std::size_t at = 16 + 40 * std::size_t{rows};
    // The values start on a multiple of 8: seven rows end at 16 + 280 = 296, which needs no
    // padding.
    at += (8 - at % 8) % 8;
    for (std::uint32_t v = 0; v < values; ++v) {
        double value;
        // Copying the bytes keeps the double's exact bits and needs no alignment of the string's
        // buffer. Unlike U32, it takes them in the machine's own byte order.
        std::memcpy(&value, table.data() + at + 8 * v, 8);
        record.Values.push_back(value);
    }
    return record;
}

// The smallest demo the tests use: one block with entity 1 at (5, 5, 5). With it fixed,
// differences between cases come from the area file or the switches.
const char* const Demo = "block {\r\n time 1.000000;\r\n updateentity {\r\n  entity 1;\r\n"
                         "  origin_x 5.000000;\r\n  origin_y 5.000000;\r\n  origin_z 5.000000;\r\n"
                         " }\r\n}\r\n";

struct Ran {
    ChildEnd Map, Lensmith;
    std::string MapCam, LensmithCam;
    RecordParts Record;
};

// Runs lensmap first, then lensmith, on the same two inputs. The file names differ in order
// between the programs, and the switches follow them in both.
Ran RunBoth(const std::string& area, const std::string& ls, std::vector<std::string> switches)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", ls);
    WriteFile(scratch / "level.zdf", area);
    // Given out.cam.lensrun, lensmap writes the record under that name and the CAM file under the
    // name without .lensrun, the same name lensmith is given.
    std::vector<std::string> map{"demo.ls", "level.zdf", "out.cam.lensrun"};
    std::vector<std::string> lensmith{"demo.ls", "out.cam", "level.zdf"};
    map.insert(map.end(), switches.begin(), switches.end());
    lensmith.insert(lensmith.end(), switches.begin(), switches.end());
    Ran ran;
    ran.Map = RunLensmapIn(scratch, map);
    // A missing file reads as "(none)", so it does not compare equal to an empty one.
    ran.MapCam = ReadFile(scratch / "out.cam").value_or("(none)");
    std::string record = ReadFile(scratch / "out.cam.lensrun").value_or("");
    // ReadRecord would read past the end of an empty string.
    if (!record.empty())
        ran.Record = ReadRecord(record);
    // Both programs write out.cam in this directory. If lensmap's stayed, a lensmith run that
    // wrote nothing would seem to have produced the same file.
    std::filesystem::remove(scratch / "out.cam");
    ran.Lensmith = RunLensmithIn(scratch, lensmith);
    ran.LensmithCam = ReadFile(scratch / "out.cam").value_or("(none)");
    return ran;
}

void ExpectLensmithsRun(const Ran& ran)
{
    // Lensmith's results are the expected ones even when the run fails, so error cases go through
    // here too. The status must match twice: as the process returned it and as the record holds
    // it.
    EXPECT_EQ(ran.Map.Output, ran.Lensmith.Output);
    EXPECT_EQ(ran.Map.Status, ran.Lensmith.Status);
    EXPECT_EQ(ran.MapCam, ran.LensmithCam);
    EXPECT_EQ(ran.Record.Status, static_cast<std::uint32_t>(ran.Lensmith.Status));
}

using SpanList = std::vector<std::pair<int, int>>;

TEST(RunRecord, RowsHoldTheSpansAndValuesTheReaderTook)
{
    std::string area = "P (1,2,3) V (4,5,6)\r\n"         // row 1
                       "  C (0,0,0) (10,(20),30)\r\n"    // 2
                       "\r\n"                             // 3
                       "# note\r"                         // 4, a lone CR
                       "O (5) 7\r\n"                      // 5
                       "P (9)\r\n";                       // 6, then the line after it: 7
    Ran ran = RunBoth(area, Demo, {});
    ExpectLensmithsRun(ran);
    const RecordParts& record = ran.Record;
    ASSERT_EQ(record.Rows.size(), 7u);
    EXPECT_EQ(record.End, area.size());
    // Spans run in reading order: the first word, the first point with its brackets, its three
    // coordinates, then the marker or second point and what belongs to it. A coordinate's own
    // brackets are left out, so (20) in row 2 gives {17, 19}. A point with one number gives the
    // same span three times.
    struct Expected {
        std::uint32_t Start, ContentEnd;
        int Kind;
        SpanList Spans;
    };
    const Expected expected[] = {
        {0, 19, 2, {{0, 1}, {2, 9}, {3, 4}, {5, 6}, {7, 8}, {10, 11}, {12, 19}, {13, 14}, {15, 16}, {17, 18}}},
        {21, 45, 3, {{2, 3}, {4, 11}, {5, 6}, {7, 8}, {9, 10}, {12, 24}, {13, 15}, {17, 19}, {21, 23}}},
        {47, 47, 0, {}},
        {49, 55, 1, {{0, 1}}},
        {56, 63, 4, {{0, 1}, {2, 5}, {3, 4}, {3, 4}, {3, 4}, {6, 7}}},
        // No blank after the point: the marker the reader takes is the point again.
        {65, 70, 2, {{0, 1}, {2, 5}, {3, 4}, {3, 4}, {3, 4}, {2, 5}}},
        {72, 72, 0, {}},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(record.Rows[i].Start, expected[i].Start) << "row " << i + 1;
        EXPECT_EQ(record.Rows[i].ContentEnd, expected[i].ContentEnd) << "row " << i + 1;
        EXPECT_EQ(record.Rows[i].Kind, expected[i].Kind) << "row " << i + 1;
        EXPECT_EQ(record.Rows[i].Spans, expected[i].Spans) << "row " << i + 1;
        EXPECT_EQ(record.Rows[i].Flags, 0) << "row " << i + 1;
    }
    // Takes the six values of a row that has any. A row without values has 0xFFFFFFFF as
    // FirstValue and must not be passed in.
    auto values = [&](int row) {
        std::uint32_t first = record.Rows[row].FirstValue;
        return std::vector<double>(record.Values.begin() + first, record.Values.begin() + first + 6);
    };
    EXPECT_EQ(values(0), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(values(1), (std::vector<double>{0, 0, 0, 10, 20, 30}));
    // One number in brackets fills all three coordinates, and an O row's single number is followed
    // by two zeros.
    EXPECT_EQ(values(4), (std::vector<double>{5, 5, 5, 7, 0, 0}));
    EXPECT_EQ(values(5), (std::vector<double>{9, 9, 9, 9457864, 9457864, 9457864}));
    EXPECT_EQ(record.Rows[2].FirstValue, 0xFFFFFFFFu);
    // The areas' P rows: row 2 takes row 1's points, row 5 too (row 4 is a comment).
    const std::uint32_t stayRows[] = {0, 1, 0, 0, 1, 0, 0};
    for (std::size_t i = 0; i < std::size(stayRows); ++i)
        EXPECT_EQ(record.Rows[i].StayRow, stayRows[i]) << "row " << i + 1;
    // An area before any P row has stay row 0. With two P rows before it, the O row takes the
    // nearer one, row 3.
    Ran first = RunBoth("C (0,0,0) (1,1,1)\r\nP (1)\r\nP (2)\r\nO (0) 1\r\n", Demo, {});
    ASSERT_EQ(first.Record.Rows.size(), 4u);
    EXPECT_EQ(first.Record.Rows[0].StayRow, 0u);
    EXPECT_EQ(first.Record.Rows[3].StayRow, 3u);
    EXPECT_NE(record.Run.find("\"status\":0,\"endedIn\":\"\",\"areaErrorRow\":0"), std::string::npos)
        << record.Run;
}

// The row an error comes from is the row the reader stood on, whatever its message shows.
TEST(RunRecord, TheErrorRowIsTheTrueRow)
{
    std::string longWord = "X" + std::string(224, 'x'); // the message is cut at 255
    std::string manyRows;
    for (int i = 0; i < 65536; ++i)
        manyRows += "# row\r\n";
    // Row is both the row of the error and the number of rows expected, because the record ends at
    // the failing row. In the line feed case the third line is therefore absent.
    struct Case {
        const char* Name;
        std::string Area;
        std::uint32_t Row;
        int Kind;
        std::string LastLine;
    };
    const Case cases[] = {
        {"unknown", "# a\r\nP (1)\r\nX y\r\n", 3, 5, "Error: Unknown instruction X at line 3"},
        {"number", "C (1,2,3) (4,5,z)\r\n", 1, 3, "Error: Number expected - z"},
        {"line feed", "# a\r\nC (1) (2)\nO (1) 2\r\n", 2, 6,
         "Error: Line feed in line 2 of the area file (its lines must end in CR LF)"},
        {"row 65537", manyRows + "Q\r\n", 65537, 5, "Error: Unknown instruction Q at line 1"},
    };
    for (const Case& c : cases) {
        Ran ran = RunBoth(c.Area, Demo, {});
        ExpectLensmithsRun(ran);
        EXPECT_EQ(LastLine(ran.Map.Output), c.LastLine) << c.Name;
        const RecordParts& record = ran.Record;
        ASSERT_EQ(record.Rows.size(), c.Row) << c.Name;
        EXPECT_EQ(record.Rows.back().Kind, c.Kind) << c.Name;
        // The bit of value 2 marks the row that failed. The kind stays what the first word made
        // it, as in the number case, where a bad coordinate leaves a C row at 3.
        EXPECT_EQ(record.Rows.back().Flags & 2, 2) << c.Name;
        EXPECT_NE(record.Run.find("\"areaErrorRow\":" + std::to_string(c.Row) + ","),
                  std::string::npos) << c.Name << ": " << record.Run;
        EXPECT_TRUE(record.Page.empty()) << c.Name;
    }
    // A 225-character first word on row 17: the message, cut at 255 characters, shows no row.
    std::string area;
    for (int i = 0; i < 16; ++i)
        area += "# row\r\n";
    // In full the message would have 20 characters before the word, 225 in it, 9 up to the row
    // number and 2 digits: 256, one too many. The 16 rows before it matter, since a one-digit row
    // number would just fit.
    area += longWord + " (1) (2)\r\n";
    Ran ran = RunBoth(area, Demo, {});
    ExpectLensmithsRun(ran);
    // The 7 is the length of "Error: ", which is not part of the 255.
    EXPECT_EQ(LastLine(ran.Map.Output).size(), 255u + 7u);
    ASSERT_EQ(ran.Record.Rows.size(), 17u);
    EXPECT_EQ(ran.Record.Rows.back().Kind, 5);
    EXPECT_NE(ran.Record.Run.find("\"areaErrorRow\":17,"), std::string::npos) << ran.Record.Run;
}

// A runtime error in the demo: lensmith's partial CAM file and status, and no page.
TEST(RunRecord, ARuntimeErrorGivesLensmithsPartialCamFile)
{
    Ran ran = RunBoth("P (0,0,0)\r\nO (1e38,0,0) 5\r\n", Demo, {});
    ExpectLensmithsRun(ran);
    EXPECT_EQ(ran.Map.Status, 205);
    // The area file was read to its end before the demo failed, so there is no error row and both
    // rows are recorded.
    EXPECT_NE(ran.Record.Run.find("\"endedIn\":\"LS file\",\"areaErrorRow\":0"), std::string::npos)
        << ran.Record.Run;
    EXPECT_TRUE(ran.Record.Page.empty());
    EXPECT_EQ(ran.Record.Rows.size(), 2u);
}

// Covers a number written with $, a lower-case letter and a fraction, then a value that is
// refused. In the refused run the record still exists and names the switches as the place where
// the run ended.
TEST(RunRecord, SwitchesAreReadAsLensmithReadsThem)
{
    Ran ran = RunBoth(RoomsInARow(), Demo, {"/E$7", "/t", "/L0.5", "/C"});
    ExpectLensmithsRun(ran);
    EXPECT_NE(ran.Record.Run.find("\"focusEntity\":7,\"focusText\":\"7\",\"chaseCamera\":true"),
              std::string::npos) << ran.Record.Run;
    EXPECT_NE(ran.Record.Run.find("\"trackProjectiles\":true,\"trackingTime\":0.5"),
              std::string::npos) << ran.Record.Run;
    Ran refused = RunBoth(RoomsInARow(), Demo, {"/E0"});
    ExpectLensmithsRun(refused);
    EXPECT_NE(refused.Record.Run.find("\"endedIn\":\"switches\""), std::string::npos)
        << refused.Record.Run;
}

// How often text comes in the span of s from one text to the next.
std::size_t CountIn(const std::string& s, const std::string& from, const std::string& to, const std::string& text)
{
    // If the closing text is absent, end is npos and the count runs to the end of s. If the
    // opening text is absent, the search starts at npos and the count is 0.
    std::size_t begin = s.find(from), end = s.find(to, begin);
    std::size_t count = 0;
    for (std::size_t at = s.find(text, begin); at < end; at = s.find(text, at + 1))
        ++count;
    return count;
}

// On generated demos with their faults, under several switches: lensmith's bytes, and the
// page's data as lensmap's page holds it, but for its areas and cameras, which are as many
// in their table (the studio's test holds their values to the page's).
TEST(RunRecord, GeneratedDemosGiveLensmithsBytesAndThePagesData)
{
    const DemoFault faults[] = {DemoFault::None, DemoFault::BadCoordinate,
                                DemoFault::CoordinateTooLarge, DemoFault::UnknownAreaInstruction};
    const std::vector<std::string> switchSets[] = {{}, {"/T", "/P"}, {"/C", "/E2", "/T", "/V"}};
    std::uint64_t seed = 40;
    for (DemoFault fault : faults) {
        for (const auto& switches : switchSets) {
            // Each of the 12 pairs of fault and switches gets its own seed, 41 to 52, so the seed
            // in a failure message identifies the case.
            GeneratedDemo demo = GenerateDemo({.Seed = ++seed, .Blocks = 1500, .Areas = 40,
                                               .Fault = fault, .Boundaries = true, .Others = 8});
            Ran ran = RunBoth(demo.AreaFile, demo.LsFile, switches);
            ExpectLensmithsRun(ran);
            // A failed run has no page to compare, so its record must hold no page data.
            if (ran.Map.Status != 0) {
                EXPECT_TRUE(ran.Record.Page.empty());
                continue;
            }
            ScratchDir scratch;
            WriteFile(scratch / "demo.ls", demo.LsFile);
            WriteFile(scratch / "level.zdf", demo.AreaFile);
            std::vector<std::string> page{"demo.ls", "level.zdf", "out.cam.lensrun"};
            page.insert(page.end(), switches.begin(), switches.end());
            // The name of the third file alone turns the record run into a page run; inputs and
            // switches stay the same.
            page[2] = "film.html";
            ASSERT_EQ(RunLensmapIn(scratch, page).Status, 0);
            std::string html = ReadFile(scratch / "film.html").value_or("");
            std::string data = ran.Record.Page;
            std::string name = "\"out.cam.lensrun\"";
            ASSERT_NE(data.find(name), std::string::npos);
            // The data names the output file, so the two texts would differ there even when all
            // else agrees.
            data.replace(data.find(name), name.size(), "\"film.html\"");
            // If the cameras are not found, places is npos and so is path, so the one assertion
            // below covers both searches.
            std::size_t places = html.find("\"cameras\":["), path = html.find("\"path\":", places);
            ASSERT_NE(path, std::string::npos);
            // Saved before the lists are emptied in html, as the counts below need their entries.
            // The text stops just before "path", so CountIn finds no end for the areas and counts
            // to the end of the text.
            std::string areas = html.substr(places, path - places);
            html.replace(places, path - places, "\"cameras\":[],\"areas\":[],");
            EXPECT_NE(html.find(data), std::string::npos) << "seed " << seed;
            // The places part starts with the number of areas, followed by the number of cameras.
            EXPECT_EQ(U32(ran.Record.Places, 0), CountIn(areas, "\"areas\":", "\"path\":", "{\"line\":"));
            EXPECT_EQ(U32(ran.Record.Places, 4), CountIn(areas, "\"cameras\":", "\"areas\":", "{\"stay\":"));
        }
    }
}

} // namespace

// The page's data of many areas runs to several of the pieces the page spills as it writes
// them: each list closed where it ends, with no comma left before its bracket, and the rest
// the bytes the record holds.
TEST(RunRecord, PageDataOfManyPiecesIsThePagesData)
{
    GeneratedDemo demo = GenerateDemo({.Seed = 77, .Blocks = 40000, .Areas = 12000});
    Ran ran = RunBoth(demo.AreaFile, demo.LsFile, {"/T"});
    ExpectLensmithsRun(ran);
    ASSERT_EQ(ran.Map.Status, 0);
    std::string data = ran.Record.Page;
    EXPECT_EQ(data.back(), '}');

    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", demo.LsFile);
    WriteFile(scratch / "level.zdf", demo.AreaFile);
    ASSERT_EQ(RunLensmapIn(scratch, {"demo.ls", "level.zdf", "film.html", "/T"}).Status, 0);
    std::string html = ReadFile(scratch / "film.html").value_or("");
    std::size_t places = html.find("\"cameras\":["), path = html.find("\"path\":", places);
    ASSERT_NE(path, std::string::npos);
    // Guards the test's own premise: with less than 2 MiB of cameras and areas the output might
    // not be split into several pieces.
    EXPECT_GT(path - places, std::size_t{2} << 20);
    // Both searches cover the whole page and must come before the replace, which takes out the
    // long lists they are meant to check.
    EXPECT_EQ(html.find(",]"), std::string::npos);
    EXPECT_EQ(html.find(",}"), std::string::npos);
    html.replace(places, path - places, "\"cameras\":[],\"areas\":[],");
    std::string name = "\"out.cam.lensrun\"";
    ASSERT_NE(data.find(name), std::string::npos);
    data.replace(data.find(name), name.size(), "\"film.html\"");
    std::string element = "id=\"lensmap-data\">";
    std::size_t at = html.find(element);
    ASSERT_NE(at, std::string::npos);
    // The 9 is the length of "</script>". Comparing from the start of the element through its
    // closing tag shows that nothing stands before or after the data, which a plain find would
    // miss.
    EXPECT_EQ(html.substr(at + element.size(), data.size() + 9), data + "</script>");
}

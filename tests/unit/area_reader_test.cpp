// The area file reader: lines and small files against the records they give, and the exact
// console line of each data error.
#include "area_file.h"
#include "crlf_lines.h"

#include "areas/area_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The view point expected for areas under a stay line without a view part. It differs from Zero,
// which the table expects in both points of areas that come before any stay line.
constexpr Vec3 Unset = UnsetPoint;

// One area record as the table expects it. Kind decides how PointB is compared, so it has to agree
// with the way the points were filled in; the two helpers below keep them together.
struct ExpectedArea {
    AreaKind Kind;
    Vec3 PointA;
    Vec3 PointB; // a sphere's radius in x; y and z are not compared
    Vec3 Stay;
    Vec3 View;
};

// The corners are not sorted here, so a case with mixed corners must spell out the sorted result,
// with the smaller value of each axis in low.
ExpectedArea Box(Vec3 low, Vec3 high, Vec3 stay, Vec3 view)
{
    return {AreaKind::Box, low, high, stay, view};
}

ExpectedArea Sphere(Vec3 centre, Real radius, Vec3 stay, Vec3 view)
{
    // The radius goes into x of PointB, where the record check looks for it; the two zeros are
    // filler.
    return {AreaKind::Sphere, centre, {radius, 0, 0}, stay, view};
}

struct ReaderCase {
    const char* Name;
    std::string Text;
    // The areas in file order, without the closing record, which Tail describes.
    std::vector<ExpectedArea> Areas;
    // Kind of the one record after the areas. The table expects None when the text is empty or its
    // last line is an area, and Note when it ends in a comment, an empty line or a stay line.
    AreaKind Tail;
};

// Names the case in test listings.
void PrintTo(const ReaderCase& c, std::ostream* out)
{
    *out << c.Name;
}

const Vec3 Zero{0, 0, 0};
const Vec3 One{1, 1, 1};

// Words are split at blanks, and a word missing at the end is replaced by the last one, so a C
// line with the single corner (3,2,1) gives a box with both corners there. A tab does not split:
// C, tab and the first triple are one word, and both corners become 1,1,1. Parentheses are dropped
// before the commas count, so (1)(2,3) reads as 12,3 and gives 12,3,3. The corners (5) and (1,2)
// become 5,5,5 and 1,2,2, which sort to low 1,2,2 and high 5,5,5.
const ReaderCase ReaderCases[] = {
    {"FileExample",
     CrLf({"# entrance hall", "P (100,200,64) V (100,400,0)", "C (0,0,0) (256,512,128)",
            "O (128,900,40) 96", "", "P (-300,50,100)", "c (-512,0,0) (-256,256,256)"}),
     {Box(Zero, {256, 512, 128}, {100, 200, 64}, {100, 400, 0}),
      Sphere({128, 900, 40}, 96, {100, 200, 64}, {100, 400, 0}),
      Box({-512, 0, 0}, {-256, 256, 256}, {-300, 50, 100}, Unset)},
     AreaKind::None},
    {"FirstCharacterChoosesTheInstruction",
     CrLf({"p (1,2,3)", "cube (0,0,0) (1,1,1)", "Point (4,5,6) v (7,8,9)", "orb (0,0,0) 5",
            "cam (2,2,2) (3,3,3)", "#note"}),
     {Box(Zero, One, {1, 2, 3}, Unset), Sphere(Zero, 5, {4, 5, 6}, {7, 8, 9}),
      Box({2, 2, 2}, {3, 3, 3}, {4, 5, 6}, {7, 8, 9})},
     AreaKind::Note},
    {"CornersSortedPerAxis",
     CrLf({"C (10,0,10) (0,10,0)", "C (-1,5,-3) (-2,5,7)", "C (5) (1,2)"}),
     {Box(Zero, {10, 10, 10}, Zero, Zero), Box({-2, 5, -3}, {-1, 5, 7}, Zero, Zero),
      Box({1, 2, 2}, {5, 5, 5}, Zero, Zero)},
     AreaKind::None},
    {"ShortTriplesRepeatTheirLastNumber",
     CrLf({"O (5) 1", "O (1,2) 1", "O (1)(2,3) 1", "O (1,2,3,4) 1", "O (1,2,3,x) 1",
            "O 1,2,3 1", "O )(-1,(2,3( 1"}),
     {Sphere({5, 5, 5}, 1, Zero, Zero), Sphere({1, 2, 2}, 1, Zero, Zero),
      Sphere({12, 3, 3}, 1, Zero, Zero), Sphere({1, 2, 3}, 1, Zero, Zero),
      Sphere({1, 2, 3}, 1, Zero, Zero), Sphere({1, 2, 3}, 1, Zero, Zero),
      Sphere({-1, 2, 3}, 1, Zero, Zero)},
     AreaKind::None},
    {"RadiusReadAsWritten",
     CrLf({"O (0,0,0) 50", "O (1,2,3) 0", "O (1,2,3) -5", "O (1,2,3) 2.5e1",
            "O (0,0,0) 7 more words"}),
     {Sphere(Zero, 50, Zero, Zero), Sphere({1, 2, 3}, 0, Zero, Zero),
      Sphere({1, 2, 3}, -5, Zero, Zero), Sphere({1, 2, 3}, 25, Zero, Zero),
      Sphere(Zero, 7, Zero, Zero)},
     AreaKind::None},
    {"LineRunningOutOfWordsTakesTheLastAgain",
     CrLf({"C (0,0,0)", "C (3,2,1)", "C (0,0,0) (1,1,1) ", "C (0,0,0) (1,1,1) (5,5,5)"}),
     {Box(Zero, Zero, Zero, Zero), Box({3, 2, 1}, {3, 2, 1}, Zero, Zero),
      Box(Zero, One, Zero, Zero), Box(Zero, One, Zero, Zero)},
     AreaKind::None},
    {"ViewPartOfStayLines",
     CrLf({"P (1,1,1)", "C (0,0,0) (1,1,1)", "P (2,2,2) X (4,5,6)", "C (0,0,0) (1,1,1)",
            "P (3,3,3) view (4,5,6)", "C (0,0,0) (1,1,1)", "P (4,4,4) V (7,8,9) more words",
            "C (0,0,0) (1,1,1)", "P (5,5,5) ", "C (0,0,0) (1,1,1)", "P (6,6,6) Vantage (1,0,1)",
            "C (0,0,0) (1,1,1)"}),
     {Box(Zero, One, One, Unset), Box(Zero, One, {2, 2, 2}, Unset),
      Box(Zero, One, {3, 3, 3}, {4, 5, 6}), Box(Zero, One, {4, 4, 4}, {7, 8, 9}),
      Box(Zero, One, {5, 5, 5}, Unset), Box(Zero, One, {6, 6, 6}, {1, 0, 1})},
     AreaKind::None},
    {"SecondStayLineReplacesBothPoints",
     CrLf({"P (1,2,3) V (4,5,6)", "P (7,8,9)", "C (0,0,0) (1,1,1)", "P (1,1,1)",
            "P (2,2,2) V (3,3,3)", "O (0,0,0) 1"}),
     {Box(Zero, One, {7, 8, 9}, Unset), Sphere(Zero, 1, {2, 2, 2}, {3, 3, 3})},
     AreaKind::None},
    {"AreasBeforeAnyStayLine",
     CrLf({"C (0,0,0) (1,1,1)", "O (5,5,5) 1", "P (1,2,3) V (4,5,6)", "C (2,2,2) (3,3,3)"}),
     {Box(Zero, One, Zero, Zero), Sphere({5, 5, 5}, 1, Zero, Zero),
      Box({2, 2, 2}, {3, 3, 3}, {1, 2, 3}, {4, 5, 6})},
     AreaKind::None},
    // The line read after a last P line is the empty text, a comment.
    {"StayLineAsLastLine", CrLf({"C (0,0,0) (1,1,1)", "P (1,2,3)"}),
     {Box(Zero, One, Zero, Zero)}, AreaKind::Note},
    {"StayLineAsLastLineWithoutLineEnd", "C (0,0,0) (1,1,1)\r\nP (1,2,3)",
     {Box(Zero, One, Zero, Zero)}, AreaKind::Note},
    {"StayLineAlone", CrLf({"P (1,2,3) V (4,5,6)"}), {}, AreaKind::Note},
    {"CommentsLeaveNoRecord",
     CrLf({"# one", "C (0,0,0) (1,1,1)", "# two", "", "#", "O (1,1,1) 2", "#last"}),
     {Box(Zero, One, Zero, Zero), Sphere(One, 2, Zero, Zero)}, AreaKind::Note},
    {"AreaAsLastLineWithoutLineEnd", "# x\r\nC (0,0,0) (1,1,1)", {Box(Zero, One, Zero, Zero)},
     AreaKind::None},
    {"LeadingBlanksDropped",
     CrLf({"  C (0,0,0) (1,1,1)", "   P (1,2,3)", " O (0,0,0) 4", "    # indented comment"}),
     {Box(Zero, One, Zero, Zero), Sphere(Zero, 4, {1, 2, 3}, Unset)}, AreaKind::Note},
    {"BlankOnlyLineIsAComment", CrLf({"C (0,0,0) (1,1,1)", "     "}),
     {Box(Zero, One, Zero, Zero)}, AreaKind::Note},
    {"TabsArePartOfWords", CrLf({"C\t(0,0,0) (1,1,1)", "#\tcomment"}),
     {Box(One, One, Zero, Zero)}, AreaKind::Note},
    {"EmptyFile", "", {}, AreaKind::None},
    {"CommentsOnly", CrLf({"# a", "# b"}), {}, AreaKind::Note},
    {"EmptyLinesOnly", CrLf({"", ""}), {}, AreaKind::Note},
};

class AreaReaderRecords : public testing::TestWithParam<ReaderCase> {};

TEST_P(AreaReaderRecords, GivesTheRecordsAndTheTail)
{
    const ReaderCase& c = GetParam();
    AreaList list;
    // Declared after the list, so it is destroyed before it, on the early return of the ASSERT
    // below as well.
    AreaListGuard guard{list};
    ReadAreaText(c.Text, list);

    std::vector<const AreaRecord*> records = ListRecords(list);
    // One more than the areas, for the closing record: an empty file still gives 1. A failure has
    // to stop the test here, since the loop indexes records by the size of c.Areas.
    ASSERT_EQ(records.size(), c.Areas.size() + 1);
    for (std::size_t i = 0; i < c.Areas.size(); ++i) {
        SCOPED_TRACE("area " + std::to_string(i + 1));
        const ExpectedArea& expected = c.Areas[i];
        const AreaRecord& actual = *records[i];
        EXPECT_EQ(actual.Kind, expected.Kind);
        EXPECT_EQ(Coords(actual.PointA), Coords(expected.PointA));
        // A sphere has just its radius here, so y and z are left out; a box needs its whole upper
        // corner.
        if (expected.Kind == AreaKind::Box)
            EXPECT_EQ(Coords(actual.PointB), Coords(expected.PointB));
        else
            EXPECT_EQ(actual.PointB.x, expected.PointB.x);
        EXPECT_EQ(Coords(actual.Stay), Coords(expected.Stay));
        EXPECT_EQ(Coords(actual.View), Coords(expected.View));
    }
    // The size check above guarantees at least one element, so back() is valid even for a case
    // with no areas.
    EXPECT_EQ(records.back()->Kind, c.Tail);
}

INSTANTIATE_TEST_SUITE_P(Lines, AreaReaderRecords, testing::ValuesIn(ReaderCases),
                         [](const testing::TestParamInfo<ReaderCase>& info) {
                             // Googletest accepts letters, digits and underscores here and wants
                             // each name once in the suite, so a new case needs a distinct Name
                             // without blanks.
                             return std::string(info.param.Name);
                         });

struct ErrorCase {
    const char* Name;
    std::string Text;
    std::string Line; // the console line, without its line end
};

// Names the case in test listings.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.Name;
}

// A line of 65536 comments and then an unknown instruction: the 16-bit line counter wraps.
std::string WrappingCounterText()
{
    std::string text;
    for (int i = 0; i < 65536; ++i)
        text += "#\r\n";
    return text + "X\r\n";
}

// A number error ends with the text that failed, which is empty where two blanks or a blank after
// a comma leave nothing to read. A triple loses its parentheses first, a radius does not: a tab
// between corners leaves 0, tab, 1 as the third field, while (50) is shown whole. A missing word
// is again the last one, hence C or (0,0,0) as the failed number. The words before an unknown
// instruction take 20 of the 255 characters after "Error: ", so 235 X remain, and after 230 Y
// there is room for 5 more.
const ErrorCase ErrorCases[] = {
    {"BlanksAfterCommas", CrLf({"C (0, 0, 0) (1, 1, 1)"}), "Error: Number expected - "},
    {"TwoBlanksAfterInstruction", CrLf({"C  (0,0,0) (1,1,1)"}), "Error: Number expected - "},
    {"TwoBlanksBetweenCorners", CrLf({"C (0,0,0)  (1,1,1)"}), "Error: Number expected - "},
    {"SingleCornerAndTrailingBlank", CrLf({"C (0,0,0) "}), "Error: Number expected - "},
    {"EmptyField", CrLf({"C (1,,3) (0,0,0)"}), "Error: Number expected - "},
    {"FieldNotANumber", CrLf({"C (1,2,a) (0,0,0)"}), "Error: Number expected - a"},
    {"SecondCornerNotANumber", CrLf({"C (0,0,0) (1,1,b)"}), "Error: Number expected - b"},
    {"DecimalComma", CrLf({"O (1,2,3) 12,5"}), "Error: Number expected - 12,5"},
    {"BoxLineWithoutCorners", CrLf({"C"}), "Error: Number expected - C"},
    {"RadiusInParentheses", CrLf({"O (0,0,0) (50)"}), "Error: Number expected - (50)"},
    {"SphereWithoutRadius", CrLf({"O (0,0,0)"}), "Error: Number expected - (0,0,0)"},
    {"RadiusWithTab", CrLf({"O (0,0,0) 5\t"}), "Error: Number expected - 5\t"},
    {"TabBetweenCorners", CrLf({"C (0,0,0)\t(1,1,1)"}), "Error: Number expected - 0\t1"},
    {"ViewMarkerWithoutTriple", CrLf({"P (1,2,3) V"}), "Error: Number expected - V"},
    {"LongViewMarkerWithoutTriple", CrLf({"P (1,2,3) view"}), "Error: Number expected - view"},
    {"ViewTripleNotANumber", CrLf({"P (1,2,3) V (4,x,6)"}), "Error: Number expected - x"},
    {"StayLineWithoutTriple", CrLf({"P"}), "Error: Number expected - P"},
    {"UnknownInstruction", CrLf({"X (0,0,0)"}), "Error: Unknown instruction X at line 1"},
    {"UnknownWordWithoutBlank", CrLf({"hello"}), "Error: Unknown instruction hello at line 1"},
    {"DigitFirst", CrLf({"1 (0,0,0)"}), "Error: Unknown instruction 1 at line 1"},
    {"WordKeptAsWritten", CrLf({"# c", "xyz (0,0,0)"}),
     "Error: Unknown instruction xyz at line 2"},
    {"LineCounterCountsEveryLine",
     CrLf({"# one", "", "P (1,2,3)", "#", "   ", "C (0,0,0) (1,1,1)", "X (0,0,0)"}),
     "Error: Unknown instruction X at line 7"},
    {"UnknownLineAfterStayLine", CrLf({"P (1,2,3)", "Q"}),
     "Error: Unknown instruction Q at line 2"},
    {"UnknownLastLineAfterStayLine", "P (1,2,3)\r\nQ", "Error: Unknown instruction Q at line 2"},
    {"ErrorAfterAreas", CrLf({"C (0,0,0) (1,1,1)", "O (0,0,0) 1", "k"}),
     "Error: Unknown instruction k at line 3"},
    {"LeadingBlanksBeforeUnknownWord", CrLf({"   X (0,0,0)"}),
     "Error: Unknown instruction X at line 1"},
    {"TabBeforeInstruction", CrLf({"\tC (0,0,0) (1,1,1)"}),
     "Error: Unknown instruction \tC at line 1"},
    // The line is cut to 255 characters, then the message is.
    {"VeryLongFirstWord", CrLf({std::string(300, 'X')}),
     "Error: Unknown instruction " + std::string(235, 'X')},
    {"LineNumberCutOff", CrLf({std::string(230, 'Y') + " (0,0,0)"}),
     "Error: Unknown instruction " + std::string(230, 'Y') + " at l"},
    {"LineCounterWraps", WrappingCounterText(), "Error: Unknown instruction X at line 1"},
};

class AreaReaderErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(AreaReaderErrors, EndTheRunWithTheConsoleLine)
{
    // The whole line is compared, so the blank at the end of a number error with nothing to show
    // counts too.
    EXPECT_EQ(AreaTextError(GetParam().Text), GetParam().Line);
}

INSTANTIATE_TEST_SUITE_P(Lines, AreaReaderErrors, testing::ValuesIn(ErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace

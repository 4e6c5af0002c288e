// What the picture holds: the areas with the area file's coordinates, the cut marks with the
// CAM lines lensmith writes, the path coloured by camera, the tracked projectiles and the
// checks; and that it is a well-formed, self-contained document.
#include "map_cases.h"
#include "map_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace {

// Runs lensmap into map.svg; answers the document.
std::string DrawInScratch(const ScratchDir& scratch, const MapInputs& inputs)
{
    // The inputs stay behind in the scratch directory as demo.ls and level.zdf. LensmithTimedLines
    // relies on them and writes none itself, so for the same scratch directory this function has
    // to run first.
    WriteFile(scratch / "demo.ls", inputs.Demo);
    WriteFile(scratch / "level.zdf", inputs.Areas);
    std::vector<std::string> arguments{"demo.ls", "level.zdf", "map.svg"};
    arguments.insert(arguments.end(), inputs.Switches.begin(), inputs.Switches.end());
    ChildEnd outcome = RunLensmapIn(scratch, arguments);
    // A fatal ASSERT needs a function that returns void, so a failed run is only recorded here.
    // The caller then goes on with whatever picture there is, or with an empty text when there is
    // none.
    EXPECT_EQ(outcome.Status, 0) << outcome.Output;
    return ReadFile(scratch / "map.svg").value_or("");
}

// The timed lines of the CAM file lensmith writes for the same inputs.
std::vector<std::string> LensmithTimedLines(const ScratchDir& scratch, const MapInputs& inputs)
{
    // lensmith takes the output as its second argument and the area file as its third; lensmap
    // takes them the other way round.
    std::vector<std::string> arguments{"demo.ls", "out.cam", "level.zdf"};
    arguments.insert(arguments.end(), inputs.Switches.begin(), inputs.Switches.end());
    ChildEnd outcome = RunLensmithIn(scratch, arguments);
    EXPECT_EQ(outcome.Status, 0) << outcome.Output;
    std::vector<std::string> lines = SplitLines(ReadFile(scratch / "out.cam").value_or(""), '\n');
    // The CAM lines end in CR LF, and splitting at the LF may leave the CR behind. The titles in
    // the picture separate their lines with LF alone, so a CR left here would make every
    // comparison fail.
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    EXPECT_GE(lines.size(), 3u);
    // The first three lines come before the timed ones. The expectation above does not stop the
    // function, so the minimum keeps the erased range inside the vector when the file is shorter
    // than that.
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(3, lines.size()));
    return lines;
}

// One string for each cut mark, in document order. A cut that writes several CAM lines holds them
// all in its one title, separated by LF.
std::vector<std::string> CutTitles(const std::string& svg)
{
    std::vector<std::string> titles;
    for (const SvgElement& cut : ElementsOfClass(svg, "cut"))
        titles.push_back(cut.Title);
    return titles;
}

// The titles taken apart again: a title with a stay and a view line gives two entries, so the
// result has the same shape as the list from LensmithTimedLines and the two compare directly.
std::vector<std::string> CutLines(const std::string& svg)
{
    std::vector<std::string> lines;
    for (const std::string& title : CutTitles(svg))
        for (const std::string& line : SplitLines(title, '\n'))
            lines.push_back(line);
    return lines;
}

// Reads a number from an attribute. A missing attribute fails the test and answers 0, so the end
// iterator is never dereferenced and the remaining expectations still run.
double Attribute(const SvgElement& element, const std::string& name)
{
    auto found = element.Attributes.find(name);
    EXPECT_NE(found, element.Attributes.end()) << element.Tag << " has no " << name;
    return found == element.Attributes.end() ? 0 : std::stod(found->second);
}

TEST(LensmapPicture, HoldsOneShapePerAreaWithTheAreaFilesCoordinates)
{
    ScratchDir scratch;
    std::string svg = DrawInScratch(
        scratch, {LsBlock("1.000000", {{"1", 500, 500, 0, {}}}),
                  CrLf({"# two boxes and a sphere", "P (10,20,30) V (40,50,60)",
                        "C (100,0,10) (0,50,-10)", "o (300,40,0) 25.5", "", "P (1,2,3)",
                        "cube (-20.25,-30,0) (-10,-5,5)"}),
                  {}});
    ASSERT_EQ(ElementsOfClass(svg, "area").size(), 3u);

    // The corners are sorted per axis, as the reader sorts them.
    SvgElement first = ElementWithId(svg, "area-line-3");
    // The tag is asserted first, since an element that was not found has an empty tag and no
    // attributes to read. The corners (100, 0) and (0, 50) give x 0 to 100 and y 0 to 50;
    // unsorted, the width would come out as -100.
    ASSERT_EQ(first.Tag, "rect");
    EXPECT_EQ(Attribute(first, "x"), 0);
    EXPECT_EQ(Attribute(first, "y"), 0);
    EXPECT_EQ(Attribute(first, "width"), 100);
    EXPECT_EQ(Attribute(first, "height"), 50);

    SvgElement sphere = ElementWithId(svg, "area-line-4");
    ASSERT_EQ(sphere.Tag, "circle");
    EXPECT_EQ(Attribute(sphere, "cx"), 300);
    EXPECT_EQ(Attribute(sphere, "cy"), 40);
    EXPECT_EQ(Attribute(sphere, "r"), 25.5);

    SvgElement last = ElementWithId(svg, "area-line-7");
    ASSERT_EQ(last.Tag, "rect");
    EXPECT_EQ(Attribute(last, "x"), -20.25);
    EXPECT_EQ(Attribute(last, "y"), -30);
    // The far corner is not an attribute of its own: -20.25 plus a width of 10.25 gives -10, and
    // -30 plus a height of 25 gives -5. The tolerance allows for rounding in the written size and
    // in the sum.
    EXPECT_NEAR(Attribute(last, "x") + Attribute(last, "width"), -10, 1e-12);
    EXPECT_NEAR(Attribute(last, "y") + Attribute(last, "height"), -5, 1e-12);

    // One colour per stay point.
    EXPECT_EQ(first.Attributes["fill"], sphere.Attributes["fill"]);
    EXPECT_NE(first.Attributes["fill"], last.Attributes["fill"]);
    // The title also gives the height range, sorted like the rest, which the drawing from above
    // cannot show.
    EXPECT_NE(first.Title.find("box from (0, 0, -10) to (100, 50, 10)"), std::string::npos)
        << first.Title;
    EXPECT_NE(sphere.Title.find("view point (40, 50, 60)"), std::string::npos) << sphere.Title;
    EXPECT_NE(last.Title.find("looks at the focus entity"), std::string::npos) << last.Title;

    EXPECT_EQ(TextsInGroup(svg, "area-labels"), (std::vector<std::string>{"3", "4", "7"}));
}

// A path far from 0 and a few units wide: the grid steps are so small there that one more
// step is the same number, and the grid must still end (it once grew until memory ran out).
TEST(LensmapPicture, AGridFarFromZeroEnds)
{
    // Neighbouring doubles near 1e30 lie about 1.4e14 apart, while the path is only 80 units wide.
    // Adding a step of that size to y changes nothing, so a loop that waits for y to pass the
    // frame's edge would never finish.
    ScratchDir scratch;
    std::string svg = DrawInScratch(
        scratch, {LsBlock("1.000000", {{"1", 500, 1e30, 0, {}}}) +
                      LsBlock("2.000000", {{"1", 580, 1e30, 0, {}}}),
                  CrLf({"# no area, so the frame is the path's"}), {}});
    // The closing tag shows that the run got past the grid and wrote the document to its end.
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

// Follows how the titles leave out what has not changed. The cut at 3 sets the view to e1, so the
// return at 6 has to write its view line again. The cut at 7 writes only "eyes" and leaves that
// view in force, so the return at 8 needs just the stay line.
TEST(LensmapPicture, CutMarksOfTheWorkedExampleCarryItsCamLines)
{
    ScratchDir scratch;
    std::string svg = DrawInScratch(scratch, {HallDemo(), HallAreas, {}});
    EXPECT_EQ(CutTitles(svg),
              (std::vector<std::string>{
                  "1.50000000 stay 100.00000 200.00000 64.00000\n"
                  "1.50000000 view 100.00000 400.00000 0.00000",
                  "3.00000000 stay -300.00000 50.00000 100.00000\n3.00000000 view e1",
                  "4.00000000 eyes",
                  "6.00000000 stay 100.00000 200.00000 64.00000\n"
                  "6.00000000 view 100.00000 400.00000 0.00000",
                  "7.00000000 eyes",
                  "8.00000000 stay 100.00000 200.00000 64.00000",
              }));
}

TEST(LensmapPicture, ThePathIsColouredByTheCameraActiveOnEachStretch)
{
    ScratchDir scratch;
    std::string svg = DrawInScratch(scratch, {HallDemo(), HallAreas, {}});
    // The fill of an area serves as the colour of its camera, so the test compares colours with
    // each other and depends on no particular palette.
    std::string hall = ElementWithId(svg, "area-line-3").Attributes["fill"];
    std::string cellar = ElementWithId(svg, "area-line-7").Attributes["fill"];
    std::vector<SvgElement> stretches = ElementsOfClass(svg, "stretch");
    ASSERT_EQ(stretches.size(), 6u);
    // The first stretch lies before the first cut, so its stroke is the colour of the default
    // view. It must differ from both cameras, or the comparisons below could not tell them apart.
    std::string grey = stretches[0].Attributes["stroke"];
    EXPECT_NE(grey, hall);
    EXPECT_NE(grey, cellar);

    // Each stretch runs from the block that made its camera active to the block of the next
    // cut; the default view before block 2, after blocks 5 and 8.
    const std::pair<std::string, std::string> Expected[] = {
        {grey, "10,10 20,10"},          {hall, "20,10 128,900 -300,100"},
        {cellar, "-300,100 1000,1000"}, {grey, "1000,1000 20,10"},
        {hall, "20,10 1000,1000"},      {grey, "1000,1000 20,10"},
    };
    // Each stretch starts at the point where the one before it ended, so the path has no gap where
    // the colour changes. Six cuts leave only six stretches, counting the one before the first
    // cut: the cut at 8 falls on the end of the path and has nothing left to colour.
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        EXPECT_EQ(stretches[i].Attributes["stroke"], Expected[i].first) << "stretch " << i;
        EXPECT_EQ(stretches[i].Attributes["points"], Expected[i].second) << "stretch " << i;
    }
    std::vector<SvgElement> cuts = ElementsOfClass(svg, "cut");
    // A mark takes the colour of the camera it switches to, so cut i matches stretch i + 1. The
    // last mark has the hall's colour although no stretch follows it. The size is asserted because
    // the loop indexes CutColours by it.
    ASSERT_EQ(cuts.size(), 6u);
    const std::string CutColours[] = {hall, cellar, grey, hall, grey, hall};
    for (std::size_t i = 0; i < cuts.size(); ++i)
        EXPECT_EQ(cuts[i].Attributes["stroke"], CutColours[i]) << "cut " << i;
}

class LensmapCuts : public testing::TestWithParam<MapCase> {};

// Compares the two programs with each other instead of with fixed texts: both run on the same
// files with the same switches, and the lines must agree in text, number and order.
TEST_P(LensmapCuts, CarryExactlyTheLinesLensmithWrites)
{
    ScratchDir scratch;
    const MapInputs& inputs = GetParam().Inputs;
    std::string svg = DrawInScratch(scratch, inputs);
    std::vector<std::string> expected = LensmithTimedLines(scratch, inputs);
    // Without this, a case in which neither program makes a cut would pass and prove nothing.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(CutLines(svg), expected);
}

// The case names go into the test names unchanged, so they must be unique and hold only letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Inputs, LensmapCuts, testing::ValuesIn(MapCases()),
                         [](const testing::TestParamInfo<MapCase>& info) { return info.param.Name; });

TEST(LensmapPicture, TrackedProjectilesAreDashedPaths)
{
    ScratchDir scratch;
    std::string svg =
        DrawInScratch(scratch, {ExampleFile("demo.ls"), ExampleFile("level.zdf"), {"/T"}});
    // Entity 42 is fired at 7 within 100 units of the player in the cellar, seen again at 7.5
    // and missing at 8, where tracking ends.
    std::vector<SvgElement> flights = ElementsOfClass(svg, "flight");
    ASSERT_EQ(flights.size(), 1u);
    // Only the blocks at 7 and 7.5 give a position. The block at 8 ends the tracking without one,
    // so the title reaches to 8 while the line has just two points.
    EXPECT_EQ(flights[0].Attributes["points"], "-370,190 -120,90");
    EXPECT_EQ(flights[0].Title, "tracked projectile, entity 42, from 7.00000000 to 8.00000000");
    EXPECT_NE(svg.find("<g id=\"flights\""), std::string::npos);
    // The search starts at the group's tag, so a dashed line drawn earlier in the document does
    // not count.
    EXPECT_NE(svg.find("stroke-dasharray", svg.find("<g id=\"flights\"")), std::string::npos);

    std::string untracked =
        DrawInScratch(scratch, {ExampleFile("demo.ls"), ExampleFile("level.zdf"), {}});
    // The same inputs without /T draw no flight, so the one above comes from the switch and not
    // merely from the entity being in the demo.
    EXPECT_TRUE(ElementsOfClass(untracked, "flight").empty());
}

// The area file for the checks, line by line:
//  2-3  a box with its stay point inside;
//  4-5  a box overlapping it with another stay point, which lies outside;
//  6    a P line no area uses;
//  7-9  a sphere and a box that only touches the first box, neither entered;
// 10-11 a box whose stay point is above it.
const std::string CheckAreas =
    CrLf({"# checks", "P (50,50,50)", "C (0,0,0) (100,100,100)", "P (500,500,500) V (0,0,0)",
          "C (50,50,0) (150,150,100)", "P (1,1,1)", "P (900,900,0)", "O (900,900,0) 10",
          "C (100,0,0) (200,40,100)", "P (-500,-500,300)", "C (-600,-600,0) (-400,-400,100)"});

std::string CheckDemo()
{
    return LsBlock("1.000000", {{"1", 20, 20, 20, {}}}) +
           LsBlock("2.000000", {{"1", 120, 120, 50, {}}}) +
           LsBlock("4.000000", {{"1", -50, -50, 0, {}}}) +
           LsBlock("5.000000", {{"1", 20, 20, 20, {}}});
}

const std::vector<std::string> ExpectedChecks = {
    "stay point (500, 500, 500) of P line 4 lies inside none of its areas (line 5)",
    "stay point (-500, -500, 300) of P line 10 lies inside none of its areas (line 11); seen "
    "from above it is inside, at another height",
    "areas at lines 3 and 5 overlap with different stay points: in the overlap line 5 wins "
    "with /P; without /P the one entered first keeps the camera (line 5 when entered from "
    "neither)",
    "the focus entity never enters the area at line 8",
    "the focus entity never enters the area at line 9",
    "the focus entity never enters the area at line 11",
    "the P line at line 6 is used by no area",
};

// Runs lensmap directly instead of through DrawInScratch, because the console text is needed as
// well as the picture.
TEST(LensmapChecks, AreReportedOnTheConsoleAndInTheLegend)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", CheckDemo());
    WriteFile(scratch / "level.zdf", CheckAreas);
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg"});
    EXPECT_EQ(outcome.Status, 0);

    // Block 3 ends outside every area and the step from it to block 4 is 1 s of 4.
    std::vector<std::string> console{"Map written: 5 areas, 4 blocks, 4 s (from 1 to 5), 4 cuts, "
                                     "25.0% of the time outside every area"};
    for (const std::string& check : ExpectedChecks)
        console.push_back("Check: " + check);
    std::string written = "Map written:";
    // Compares everything from the summary to the end of the console, so an additional, missing or
    // misplaced check fails the test; the banner and progress lines before it are left out.
    EXPECT_EQ(outcome.Output.substr(outcome.Output.find(written)), CrLf(console));

    std::string legend;
    // A long check may be spread over several text elements. Joining them with blanks makes each
    // sentence searchable as a whole.
    for (const std::string& text : TextsInGroup(ReadFile(scratch / "map.svg").value_or(""), "legend"))
        legend += text + " ";
    for (const std::string& check : ExpectedChecks)
        EXPECT_NE(legend.find(check), std::string::npos) << check;
}

TEST(LensmapChecks, AFileWithoutFindingsSaysSo)
{
    ScratchDir scratch;
    // The single box contains its stay point and belongs to the only P line, so none of the
    // findings about stay points, overlaps or unused P lines can arise.
    std::string svg = DrawInScratch(scratch, {OverlapDemo(), CrLf({"P (10,10,10)", "C (0,0,0) (100,100,100)"}), {}});
    std::string legend;
    for (const std::string& text : TextsInGroup(svg, "legend"))
        legend += text + " ";
    EXPECT_NE(legend.find("Checks no findings"), std::string::npos) << legend;
}

TEST(LensmapChecks, AnAreaFileWithoutAreasAndARunWithoutACutAreNamed)
{
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", OverlapDemo());
    WriteFile(scratch / "level.zdf", CrLf({"# only a camera", "P (10,10,10)"}));
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    // The CR LF on both sides pins the check to a whole console line, with nothing before or after
    // it.
    EXPECT_NE(outcome.Output.find("\r\nCheck: the area file gives no area (no C or O line), so "
                                   "the camera never leaves the default view\r\n"),
              std::string::npos)
        << outcome.Output;
    std::string legend;
    for (const std::string& text : TextsInGroup(ReadFile(scratch / "map.svg").value_or(""), "legend"))
        legend += text + " ";
    EXPECT_NE(legend.find("No cut: the default view (eyes) holds for the whole demo"),
              std::string::npos)
        << legend;
    EXPECT_NE(legend.find("the area file gives no area"), std::string::npos) << legend;
}

// Forty rooms in a row of touching boxes, eight by five, each with its own camera.
std::string ManyRooms()
{
    std::vector<std::string> lines;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 8; ++column) {
            int x = column * 100, y = row * 100;
            lines.push_back("P (" + std::to_string(x + 50) + "," + std::to_string(y + 50) + ",50)");
            lines.push_back("C (" + std::to_string(x) + "," + std::to_string(y) + ",0) (" +
                            std::to_string(x + 100) + "," + std::to_string(y + 100) + ",100)");
        }
    return CrLf(lines);
}

// Forty cameras outnumber the colours, so some must repeat. The test holds the picture to two
// rules: rooms that touch never share a colour, and a camera carries a label exactly when its
// colour is used more than once.
TEST(LensmapPicture, ManyStayPointsGetColoursTheirNeighboursLackAndLabelsWhereColoursRepeat)
{
    ScratchDir scratch;
    std::string svg = DrawInScratch(
        scratch, {LsBlock("1.000000", {{"1", 50, 50, 50, {}}}) +
                      LsBlock("2.000000", {{"1", 750, 450, 50, {}}}),
                  ManyRooms(), {}});
    std::vector<std::string> texts = TextsInGroup(svg, "legend");
    std::string legend;
    for (const std::string& text : texts)
        legend += text + " ";
    EXPECT_EQ(legend.find(" more "), std::string::npos) << legend;

    // Counts the areas of each colour. Every room has a camera of its own, so a count above 1
    // means that different cameras share the colour.
    std::map<std::string, int> uses;
    std::string fills[5][8];
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 8; ++column) {
            std::string id = "area-line-" + std::to_string(2 * (row * 8 + column) + 2);
            fills[row][column] = ElementWithId(svg, id).Attributes["fill"];
            ++uses[fills[row][column]];
        }
    // Boxes that touch, also at a corner, differ in colour.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 8; ++column)
            for (int dr = 0; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    // Looks only at the neighbour to the right and the three in the next row, so
                    // each touching pair is compared once; the condition below skips the room
                    // itself, its left neighbour and places outside the eight by five grid.
                    int r = row + dr, c = column + dc;
                    if ((dr == 0 && dc <= 0) || r >= 5 || c < 0 || c >= 8)
                        continue;
                    EXPECT_NE(fills[row][column], fills[r][c])
                        << "rooms " << row << "," << column << " and " << r << "," << c;
                }

    // Every stay point is in the key; those whose colour repeats carry their label there,
    // beside their dot and on their area.
    std::vector<std::string> cameraLabels = TextsInGroup(svg, "camera-labels");
    std::vector<std::string> areaLabels = TextsInGroup(svg, "area-labels");
    for (int camera = 0; camera < 40; ++camera) {
        int x = camera % 8 * 100 + 50, y = camera / 8 * 100 + 50;
        std::string stay = "stay point (" + std::to_string(x) + ", " + std::to_string(y) + ", 50)";
        std::string label = "S" + std::to_string(camera + 1);
        std::string line = std::to_string(2 * camera + 2);
        bool shared = uses[fills[camera / 8][camera % 8]] > 1;
        bool labelled = std::find(cameraLabels.begin(), cameraLabels.end(), label) != cameraLabels.end();
        EXPECT_EQ(labelled, shared) << label;
        // For camera 9 the key reads "S10: stay point (150, 150, 50): area 20" when the colour is
        // shared, and starts at "stay point" when it is not.
        EXPECT_NE(legend.find((shared ? label + ": " : "") + stay + ": area " + line), std::string::npos)
            << stay;
        // The area labels come in file order, so the camera's number is also the index; at()
        // throws and fails the test if there are too few.
        EXPECT_EQ(areaLabels.at(camera), shared ? line + " " + label : line);
    }

    // The legend runs on in further columns, all inside the picture.
    std::smatch size;
    // Asserted, because the size read here is the bound for every position below.
    ASSERT_TRUE(std::regex_search(svg, size, std::regex(R"re(<svg [^>]*width="([0-9.]+)" height="([0-9.]+)")re")));
    double width = std::stod(size[1]), height = std::stod(size[2]);
    std::string group = svg.substr(svg.find("<g id=\"legend\""));
    static const std::regex Position(R"re(<text x="([0-9.]+)" y="([0-9.]+)")re");
    std::set<double> columns;
    for (auto t = std::sregex_iterator(group.begin(), group.end(), Position);
         t != std::sregex_iterator(); ++t) {
        double x = std::stod((*t)[1]), y = std::stod((*t)[2]);
        EXPECT_LT(x, width);
        EXPECT_LT(y, height);
        // The set keeps each distinct x once, however many lines a column has.
        columns.insert(x);
    }
    EXPECT_GT(columns.size(), 2u); // the text and the key's indented text of two columns at least
}

TEST(LensmapPicture, IsWellFormedAndSelfContainedWhateverTheFileNames)
{
    if (!HaveTool("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed; .ci/run installs it";
    ScratchDir scratch;
    // Holds all five characters that XML escapes in text or attributes; the title below must show
    // each as its entity.
    const std::string ls = "a&b<c>\"d'.ls";
    // Byte 1 is not allowed in XML 1.0 and 0xff never occurs in UTF-8, while 0xc3 0xa9 is a valid
    // two-byte character. The title must therefore replace the first two by "?" each and keep the
    // pair.
    const std::string areas = "level\x01\xff\xc3\xa9.zdf";
    WriteFile(scratch / ls, ExampleFile("demo.ls"));
    WriteFile(scratch / areas, ExampleFile("level.zdf"));
    ChildEnd outcome = RunLensmapIn(scratch, {ls, areas, "map.svg", "/T", "/x&<"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    ChildEnd lint = RunToolIn(scratch, "xmllint", {"--noout", "map.svg"});
    EXPECT_EQ(lint.Status, 0) << lint.Errors;
    std::string svg = ReadFile(scratch / "map.svg").value_or("");
    EXPECT_NE(svg.find("<title>Lensmap: a&amp;b&lt;c&gt;&quot;d&apos;.ls with level??\xc3\xa9.zdf</title>"),
              std::string::npos);
    // Each of these could run code, load something or point to something outside the document.
    for (const char* outside : {"<script", "href", "url(", "<image", "<foreignObject", "@import",
                                "<style"})
        EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
    // The namespace name is the only address in the file.
    EXPECT_EQ(svg.find("http"), svg.find("http://www.w3.org/2000/svg"));
    EXPECT_EQ(svg.find("http", svg.find("http") + 1), std::string::npos);
}

// Escape sequences, bells and line feeds in the names and the switches, which the legend and
// the title repeat: the picture stays well-formed and carries none of the control bytes.
TEST(LensmapPicture, CarriesNoControlBytesFromTheNamesAndSwitches)
{
    if (!HaveTool("xmllint"))
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed; .ci/run installs it";
    ScratchDir scratch;
    const std::string ls = "de\x1b[2Jmo\x07\x7f.ls";
    // The line feed sits inside the name on purpose: it is the one control byte here that the
    // title keeps.
    const std::string areas = "le\nvel\x01\x1b]0;x\x07.zdf";
    WriteFile(scratch / ls, ExampleFile("demo.ls"));
    WriteFile(scratch / areas, ExampleFile("level.zdf"));
    ChildEnd outcome =
        RunLensmapIn(scratch, {ls, areas, "map.svg", "/T", "/\x1b[0m", "/P\x08\x0c"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    ChildEnd lint = RunToolIn(scratch, "xmllint", {"--noout", "map.svg"});
    EXPECT_EQ(lint.Status, 0) << lint.Errors;
    std::string svg = ReadFile(scratch / "map.svg").value_or("");
    // Searches the raw bytes, CR included. Line feed and tab are left out because XML allows them
    // and the document ends its own lines with LF.
    for (char control = 0; control < 32; ++control) {
        if (control != '\n' && control != '\t') {
            EXPECT_EQ(svg.find(control), std::string::npos) << "byte " << int(control);
        }
    }
    // XML 1.0 permits byte 127, so xmllint would not object to it; only this search notices it.
    EXPECT_EQ(svg.find('\x7f'), std::string::npos);
    // Each replaced byte gives one "?", so the two before ".ls" stand for the bell and byte 127.
    // The line feed remains as it is, whereas the console shows one in a name as "?" too.
    EXPECT_NE(svg.find("<title>Lensmap: de?[2Jmo??.ls with le\nvel??]0;x?.zdf</title>"),
              std::string::npos);
}

} // namespace

// The picture through a real renderer: rsvg-convert turns it into a PNG without complaint, and
// a pixel inside a box shows that box's colour.
#include "map_cases.h"
#include "map_fixture.h"
#include "map_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// Checks the picture as a reader would see it: lensmap writes an SVG, rsvg-convert turns it into a
// PNG, pngtopnm turns that into a PPM, and single pixels are compared with colours. This matrix
// takes level coordinates to picture coordinates, x to A*x + C*y + E and y to B*x + D*y + F, and
// starts as the identity. The tests are skipped where the tools are missing.
struct Transform {
    double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
};

Transform WorldTransform(const std::string& svg)
{
    std::string text = ElementWithId(svg, "world").Attributes["transform"];
    Transform t;
    // All six numbers must be read. If the world element or its transform is missing, the text is
    // empty and this check fails.
    EXPECT_EQ(std::sscanf(text.c_str(), "matrix(%lf %lf %lf %lf %lf %lf)", &t.A, &t.B, &t.C, &t.D,
                          &t.E, &t.F),
              6)
        << text;
    return t;
}

// Allows a difference of 2 in each channel, since blending and rounding in the renderer can shift
// a value slightly.
bool Near(const Colour& a, const Colour& b)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 2)
            return false;
    return true;
}

// The colour most of a 5 by 5 grid of points in the middle of the box shows, so that a grid
// line crossing some of them does not matter.
Colour ColourInBox(const Image& image, const Transform& t, double x0, double y0, double x1,
                   double y1)
{
    std::vector<Colour> seen;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            // The points lie at 0.3 to 0.7 of each side, away from the box's edges. For a box from
            // 0 to 400 that is 120, 160, 200, 240 and 280.
            double x = x0 + (x1 - x0) * (0.3 + 0.1 * i);
            double y = y0 + (y1 - y0) * (0.3 + 0.1 * j);
            int px = static_cast<int>(t.A * x + t.C * y + t.E);
            int py = static_cast<int>(t.B * x + t.D * y + t.F);
            seen.push_back(PixelAt(image, px, py));
        }
    }
    Colour best = seen.front();
    long bestCount = 0;
    for (const Colour& colour : seen) {
        // Counts close colours together, so that small differences do not split the vote. Each
        // colour counts at least itself, and on a tie the one seen first stays.
        long count = std::count_if(seen.begin(), seen.end(),
                                   [&](const Colour& other) { return Near(colour, other); });
        if (count > bestCount) {
            best = colour;
            bestCount = count;
        }
    }
    return best;
}

bool HaveRenderer()
{
    return HaveTool("rsvg-convert") && HaveTool("pngtopnm");
}

TEST(LensmapRender, APixelInsideABoxShowsTheBoxsColour)
{
    if (!HaveRenderer())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) or pngtopnm (netpbm) is missing; .ci/run "
                        "installs them";
    ScratchDir scratch;
    // Two boxes with their own stay points; the player stands between them, the cameras
    // stand below them.
    WriteFile(scratch / "level.zdf", CrLf({"P (200,-100,50)", "C (0,0,0) (400,400,100)",
                                     "P (700,-100,50)", "C (500,0,0) (900,400,100)"}));
    // The player moves at x = 450, in the gap between 400 and 500, so the path does not cross the
    // sampled points.
    WriteFile(scratch / "demo.ls", LsBlock("1.000000", {{"1", 450, 450, 0, {}}}) +
                                 LsBlock("2.000000", {{"1", 450, 420, 0, {}}}));
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    ChildEnd png = RunToolIn(scratch, "rsvg-convert", {"-f", "png", "-o", "map.png", "map.svg"});
    ASSERT_EQ(png.Status, 0) << png.Errors;
    // A warning from the renderer fails the test even when its exit status is 0.
    EXPECT_EQ(png.Errors, "");
    // No output file is named, so pngtopnm writes the picture to its standard output, and
    // ppm.Output holds the binary bytes.
    ChildEnd ppm = RunToolIn(scratch, "pngtopnm", {"map.png"});
    ASSERT_EQ(ppm.Status, 0) << ppm.Errors;

    std::string svg = ReadFile(scratch / "map.svg").value_or("");
    Image image = ReadPpm(ppm.Output);
    Transform t = WorldTransform(svg);
    double opacity = std::stod(ElementWithId(svg, "areas").Attributes["fill-opacity"]);

    struct Box {
        const char* Id;
        double X0, Y0, X1, Y1;
    };
    Colour shown[2];
    // The ids carry the line numbers of the two C lines in level.zdf, the second and the fourth.
    const Box Boxes[] = {{"area-line-2", 0, 0, 400, 400}, {"area-line-4", 500, 0, 900, 400}};
    for (int b = 0; b < 2; ++b) {
        Colour fill = HexColour(ElementWithId(svg, Boxes[b].Id).Attributes["fill"]);
        Colour expected;
        // The fill is blended over a white background, and 0.5 is added to round. A channel of 55
        // at an opacity of 0.5 gives 255 - 200 * 0.5 = 155.
        for (int i = 0; i < 3; ++i)
            expected[i] = static_cast<int>(255 + (fill[i] - 255) * opacity + 0.5);
        shown[b] = ColourInBox(image, t, Boxes[b].X0, Boxes[b].Y0, Boxes[b].X1, Boxes[b].Y1);
        EXPECT_TRUE(Near(shown[b], expected))
            << Boxes[b].Id << " shows " << shown[b][0] << "," << shown[b][1] << "," << shown[b][2]
            << ", expected " << expected[0] << "," << expected[1] << "," << expected[2];
    }
    // The checks above would also pass if both boxes had the same fill, so this makes sure that
    // two cameras give two colours.
    EXPECT_FALSE(Near(shown[0], shown[1]));
}

// The example's last block makes a cut, so its white ring lies where the end dot is, and
// the first block's ring where the start square is; both marks must still show.
TEST(LensmapRender, TheStartAndEndMarksShowOverTheCutRings)
{
    if (!HaveRenderer())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) or pngtopnm (netpbm) is missing; .ci/run "
                        "installs them";
    ScratchDir scratch;
    for (const char* name : {"demo.ls", "level.zdf"})
        WriteFile(scratch / name, ExampleFile(name));
    ASSERT_EQ(RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg", "/T"}).Status, 0);
    // Four times the size, as a reader zooms in.
    ChildEnd png =
        RunToolIn(scratch, "rsvg-convert", {"-z", "4", "-f", "png", "-o", "map.png", "map.svg"});
    ASSERT_EQ(png.Status, 0) << png.Errors;
    ChildEnd ppm = RunToolIn(scratch, "pngtopnm", {"map.png"});
    ASSERT_EQ(ppm.Status, 0) << ppm.Errors;
    std::string svg = ReadFile(scratch / "map.svg").value_or("");
    Image image = ReadPpm(ppm.Output);

    // With no such element, at(0) throws, which fails the test here.
    SvgElement end = ElementsOfClass(svg, "end").at(0);
    SvgElement start = ElementsOfClass(svg, "start").at(0);
    double endX = std::stod(end.Attributes["cx"]), endY = std::stod(end.Attributes["cy"]);
    // The start mark is placed by its corner, so half its size is added to get the centre. The end
    // mark already gives its centre.
    double startX = std::stod(start.Attributes["x"]) + std::stod(start.Attributes["width"]) / 2;
    double startY = std::stod(start.Attributes["y"]) + std::stod(start.Attributes["height"]) / 2;
    bool ringAtEnd = false, ringAtStart = false;
    for (const SvgElement& cut : ElementsOfClass(svg, "cut")) {
        double x = std::stod(cut.Attributes.at("cx")), y = std::stod(cut.Attributes.at("cy"));
        ringAtEnd = ringAtEnd || (std::abs(x - endX) < 1 && std::abs(y - endY) < 1);
        ringAtStart = ringAtStart || (std::abs(x - startX) < 1 && std::abs(y - startY) < 1);
    }
    // Without a ring at both places the pixels below would show nothing about which is drawn on
    // top, so the test stops here if the example has changed.
    ASSERT_TRUE(ringAtEnd && ringAtStart) << "the example no longer cuts at its first and last block";

    Transform t = WorldTransform(svg);
    // The renderer enlarged the whole picture by 4, so the offsets are multiplied too. Multiplying
    // before the cut to whole numbers keeps the finer position: 10.3 becomes pixel 41 and not 40.
    auto pixel = [&](double x, double y) {
        return PixelAt(image, static_cast<int>(4 * (t.A * x + t.C * y + t.E)),
                       static_cast<int>(4 * (t.B * x + t.D * y + t.F)));
    };
    // A ring drawn over a mark would leave its own colour at the centre instead of this one.
    const Colour mark = HexColour("#222222");
    Colour atEnd = pixel(endX, endY);
    Colour atStart = pixel(startX, startY);
    EXPECT_TRUE(Near(atEnd, mark)) << atEnd[0] << "," << atEnd[1] << "," << atEnd[2];
    EXPECT_TRUE(Near(atStart, mark)) << atStart[0] << "," << atStart[1] << "," << atStart[2];
}

TEST(LensmapRender, TheExampleRendersWithoutComplaint)
{
    if (!HaveRenderer())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is missing; .ci/run installs it";
    ScratchDir scratch;
    for (const char* name : {"demo.ls", "level.zdf"})
        WriteFile(scratch / name, ExampleFile(name));
    ASSERT_EQ(RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg", "/T"}).Status, 0);
    ChildEnd png = RunToolIn(scratch, "rsvg-convert", {"-f", "png", "-o", "map.png", "map.svg"});
    EXPECT_EQ(png.Status, 0);
    EXPECT_EQ(png.Errors, "");
    // These eight bytes are the signature at the start of each PNG file. A missing file gives the
    // empty text and fails here.
    EXPECT_EQ(ReadFile(scratch / "map.png").value_or("").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

} // namespace

// Where lensmith, the SVG and the page must say the same of an area's shape: whether a point
// is inside a sphere, the empty sphere of a radius not above 0 among them. The cases are in
// sphere_cases.txt, which the page's own test (tests/page/shapes.test.mjs) reads too.
#include "map_fixture.h"

#include "areas/area_lookup.h"
#include "areas/area_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

struct SphereCase {
    double Radius;
    double X;
    double Y;
    bool Inside;
};

std::vector<SphereCase> SphereCases()
{
    std::ifstream in(std::string(LENSMITH_SOURCE_DIR) + "/tests/map/sphere_cases.txt");
    std::vector<SphereCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        SphereCase c{};
        std::string inside;
        words >> c.Radius >> c.X >> c.Y >> inside;
        c.Inside = inside == "in";
        cases.push_back(c);
    }
    return cases;
}

std::string CaseName(const SphereCase& c)
{
    std::ostringstream name;
    name << "radius " << c.Radius << ", point (" << c.X << ", " << c.Y << ", 0)";
    return name.str();
}

AreaRecord SphereOf(double radius)
{
    AreaRecord sphere;
    sphere.Kind = AreaKind::Sphere;
    sphere.PointB.x = radius;
    return sphere;
}

TEST(AreaShapes, TheAreaLookupHoldsEachPointAsTheCasesSay)
{
    std::vector<SphereCase> cases = SphereCases();
    ASSERT_FALSE(cases.empty()) << "sphere_cases.txt was not found";
    for (const SphereCase& c : cases) {
        SCOPED_TRACE(CaseName(c));
        AreaRecord sphere = SphereOf(c.Radius);
        EXPECT_EQ(PointInArea(Vec3{c.X, c.Y, 0}, sphere), c.Inside);
        EXPECT_EQ(HoldsPoints(sphere), c.Radius > 0);
    }
}

// The picture draws each sphere with a radius that holds exactly the points inside, and says
// of an empty one that it holds none.
TEST(AreaShapes, ThePictureDrawsEachSphereAsTheCasesSay)
{
    std::vector<SphereCase> cases = SphereCases();
    ASSERT_FALSE(cases.empty()) << "sphere_cases.txt was not found";
    std::vector<std::string> areaLines{"P (0,0,0)"};
    for (const SphereCase& c : cases) {
        std::ostringstream line;
        line << "O (0,0,0) " << c.Radius;
        areaLines.push_back(line.str());
    }
    ScratchDir scratch;
    WriteFile(scratch / "demo.ls", LsBlock("1.000000", {{"1", 500, 500, 0, {}}}));
    WriteFile(scratch / "level.zdf", CrLf(areaLines));
    ChildEnd outcome = RunLensmapIn(scratch, {"demo.ls", "level.zdf", "map.svg"});
    ASSERT_EQ(outcome.Status, 0) << outcome.Output;
    std::string svg = ReadFile(scratch / "map.svg").value_or("");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SphereCase& c = cases[i];
        SCOPED_TRACE(CaseName(c));
        SvgElement circle = ElementWithId(svg, "area-line-" + std::to_string(i + 2));
        ASSERT_EQ(circle.Tag, "circle");
        double drawn = std::stod(circle.Attributes["r"]);
        EXPECT_EQ(drawn, std::max(c.Radius, 0.0));
        EXPECT_EQ(std::hypot(c.X, c.Y) < drawn, c.Inside);
        EXPECT_EQ(circle.Title.find("(holds no point)") != std::string::npos, c.Radius <= 0)
            << circle.Title;
    }
}

} // namespace

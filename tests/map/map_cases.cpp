// The shared inputs of the lensmap tests.
#include "map_cases.h"

#include "map_fixture.h"

#include <fstream>
#include <ostream>
#include <sstream>

// Supplies the demo and area texts that the map tests run on, together with the switches for each
// run. The bundled example is read in binary mode so that its line ends stay as stored, and a file
// that cannot be opened gives an empty text. The other inputs are built in memory with CrLf and
// LsBlock from the fixture, and MapCases joins both kinds into one named list.
std::string ExampleFile(const std::string& name)
{
    std::ifstream in(std::string(LENSMITH_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const std::string HallAreas = CrLf({"# entrance hall", "P (100,200,64) V (100,400,0)",
                                    "C (0,0,0) (256,512,128)", "O (128,900,40) 96", "",
                                    "P (-300,50,100)", "c (-512,0,0) (-256,256,256)"});

std::string HallDemo()
{
    struct Step {
        const char* Time;
        double X, Y, Z;
    };
    // The first step has an empty time, so its block gets no time line. The positions visit the
    // first box (20,10,10), the centre of the O area, the second box (-300,100,100), and a point
    // at 1000 that lies in none of them.
    const Step Steps[] = {{"", 10, 10, 10},         {"1.500000", 20, 10, 10},
                          {"2.000000", 128, 900, 40}, {"3.000000", -300, 100, 100},
                          {"4.000000", 1000, 1000, 1000}, {"5.000000", 1000, 1000, 1000},
                          {"6.000000", 20, 10, 10},   {"7.000000", 1000, 1000, 1000},
                          {"8.000000", 20, 10, 10}};
    std::string demo = CrLf({"// the worked example"});
    for (const Step& step : Steps)
        demo += LsBlock(step.Time, {{"1", step.X, step.Y, step.Z, {}}});
    return demo;
}

const std::string OverlapAreas =
    CrLf({"P (10,10,10)", "C (0,0,0) (100,100,100)", "P (140,10,10)", "C (50,0,0) (150,100,100)"});

std::string OverlapDemo()
{
    std::string demo;
    // The boxes span x from 0 to 100 and from 50 to 150, so the walk is in the first, in both, in
    // the second only, and then back the same way.
    double x[] = {20, 70, 120, 70, 20};
    for (int i = 0; i < 5; ++i)
        demo += LsBlock(std::to_string(i + 1) + ".000000", {{"1", x[i], 50, 50, {}}});
    return demo;
}

const std::vector<MapCase>& MapCases()
{
    // Built on the first call and then kept. It copies HallAreas and OverlapAreas, so that call
    // must come after these constants of this file are initialised.
    static const std::vector<MapCase> Cases = {
        {"example", {ExampleFile("demo.ls"), ExampleFile("level.zdf"), {}}},
        {"example_tracking", {ExampleFile("demo.ls"), ExampleFile("level.zdf"), {"/T"}}},
        {"example_all_switches",
         {ExampleFile("demo.ls"), ExampleFile("level.zdf"), {"/P", "/T", "/V", "/L0.6", "/C"}}},
        {"example_other_entity", {ExampleFile("demo.ls"), ExampleFile("level.zdf"), {"/E7", "/C"}}},
        {"worked_example_priorities", {HallDemo(), HallAreas, {"/P"}}},
        {"overlap", {OverlapDemo(), OverlapAreas, {}}},
        {"overlap_priorities", {OverlapDemo(), OverlapAreas, {"/P"}}},
    };
    return Cases;
}

// GoogleTest finds this overload by argument type and prints the name instead of the bytes of the
// object.
void PrintTo(const MapCase& mapCase, std::ostream* out)
{
    *out << mapCase.Name;
}

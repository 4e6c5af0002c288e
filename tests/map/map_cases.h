// The inputs that the lensmap tests share: the bundled example, the worked example of the
// camera cuts and two overlapping boxes, each with the switch sets the pictures are checked
// under.
#pragma once

#include <string>
#include <vector>

// A file of the bundled example, read from the source tree.
std::string ExampleFile(const std::string& name);

// The area file of the example in the description of the area file format, and the demo of
// the worked example of the camera cuts: one focus position per block.
extern const std::string HallAreas;
std::string HallDemo();

// Two overlapping boxes with different stay points, walked through from the first.
extern const std::string OverlapAreas;
std::string OverlapDemo();

struct MapInputs {
    std::string Demo;
    std::string Areas;
    std::vector<std::string> Switches;
};

struct MapCase {
    const char* Name;
    MapInputs Inputs;
};

// Every input with its switch sets, named for the tests' names.
const std::vector<MapCase>& MapCases();

void PrintTo(const MapCase& mapCase, std::ostream* out);

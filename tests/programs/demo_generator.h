// A deterministic generator of large demos: an area file of many overlapping boxes and
// spheres, and an LS file of thousands of blocks in which two players walk through them and
// fire rockets and grenades.
#pragma once

#include <cstdint>
#include <string>

// A fault planted in the generated files, so that runs that end early are compared too.
enum class DemoFault {
    None,
    BadCoordinate,          // an origin value with a decimal comma, two thirds into the demo
    EndsInsideRecord,       // the LS file stops inside the last block's first record
    CoordinateTooLarge,     // a coordinate whose square is beyond the Real range
    UnknownAreaInstruction, // an area file line that is no instruction
};

struct DemoPlan {
    std::uint64_t Seed = 1;
    int Blocks = 3000;
    int Areas = 60;
    DemoFault Fault = DemoFault::None;
};

struct GeneratedDemo {
    std::string AreaFile;
    std::string LsFile;
};

GeneratedDemo GenerateDemo(const DemoPlan& plan);

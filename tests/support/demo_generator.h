// The demo generator: a realistic LS file of any size and a matching area file, the same
// bytes for the same plan on every machine, for the tests, the fuzz seeds and the benchmark
// (the lensmith-demogen tool writes them to files).
//
// The level is a grid of square rooms with a gap between them. The focus entity (entity 1)
// walks from room to room; other entities wander about; now and then the focus entity fires
// a rocket or a grenade (frame 107) that starts close to it and flies away over a few blocks.
// The area file holds one area per room, boxes and spheres, with P lines with and without
// view points, and now and then a small box inside a room with a camera of its own.
//
// With Boundaries the demo also seeks out the places where rounding and the rarer forms of
// the input decide, which builds of the program must treat alike: coordinates in whole
// thousandths written as decimals (which a double mostly cannot hold exactly), the focus
// entity landing exactly on sphere surfaces, projectiles starting exactly 100 units from it,
// block times on whole hundredths so that they meet the ends of tracking times, times in
// minutes, blocks without a time line, the long instruction names, triples without
// parentheses, stay points given twice, areas across two rooms, the focus record anywhere in
// its block, entity 2 firing too, and entity, frame and model lines that only look like the
// ones that count.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A fault planted in the generated files, so that runs that end early are compared too.
// The faults that sit in blocks are placed by Blocks.
enum class DemoFault {
    None,
    BadCoordinate,          // an origin value with a decimal comma, two thirds into the demo
    EndsInsideRecord,       // the LS file stops inside the last block's first record
    CoordinateTooLarge,     // a coordinate whose square is beyond the Real range, half way
    UnknownAreaInstruction, // an area file line that is no instruction, half way
};

struct DemoPlan {
    std::uint64_t Seed = 1;
    std::uint64_t Blocks = 1000;
    long Areas = 50;
    DemoFault Fault = DemoFault::None;
    bool Boundaries = false;
    std::uint64_t TargetBytes = 0; // when not 0: blocks until the LS file has this many bytes
    int Others = 60;               // other entities, of which a third to all are in a block
};

// The entity numbers projectiles take, in turn.
inline constexpr long FirstProjectileEntity = 400;
inline constexpr long ProjectileEntities = 100;

struct GeneratedDemo {
    std::string AreaFile;
    std::string LsFile;
};

GeneratedDemo GenerateDemo(const DemoPlan& plan);

// Writes the two files to open streams, in large pieces; false when a write fails.
bool WriteDemo(const DemoPlan& plan, std::FILE* areaFile, std::FILE* lsFile);

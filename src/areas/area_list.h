// The AreaList: the areas of the area file, one record each, in file order, behind them the
// reader's open record as the tail. The tail holds no area; it is there because the reader
// takes the record for the next area as soon as one is complete, so that memory runs out, and
// the run ends with code 203, while the file is read. The records are taken from blocks of
// many at a time, so that a file of a million areas is released in a few hundred calls. The
// tail alone has no Next, so a walk over the areas runs while the record has one.
#pragma once

#include "base/real.h"

#include <cstddef>
#include <cstdint>

enum class AreaKind : std::uint8_t {
    None = 0, // a new record no line has given a kind yet
    Box = 1,
    Sphere = 2,
    Note = 3, // the open record was last given a comment line
};

struct AreaRecord {
    AreaKind Kind = AreaKind::None;
    Vec3 PointA; // Box: the smaller corner; Sphere: the centre
    Vec3 Stay;
    Vec3 View;   // UnsetPoint when the area has no view point
    Vec3 PointB; // Box: the larger corner; Sphere: the radius in x
    AreaRecord* Next = nullptr;
    std::uint32_t Line = 0; // the area line's number in the area file; 0 in the tail
                            // (the tail alone has no Next)
};

// A block of the records' memory; Capacity records follow it.
struct alignas(AreaRecord) AreaBlock {
    AreaBlock* Previous = nullptr; // the block taken before this one
    std::size_t Capacity = 0;
    std::size_t Used = 0;
};

struct AreaList {
    AreaRecord* Head = nullptr;
    AreaBlock* Blocks = nullptr; // the newest block, where the next record is taken
};

// A record of kind None with no Next, from the list's memory; the run ends with code 203 when
// memory runs out.
AreaRecord* NewAreaRecord(AreaList& list);

// Releases every record, however long the list, and leaves it empty.
void ReleaseAreaList(AreaList& list);

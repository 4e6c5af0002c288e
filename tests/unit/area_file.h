// Area files for the tests: written to a scratch file and read through the program's own line
// reader, as a run reads them.
#pragma once

#include "areas/area_list.h"
#include "base/failure.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Reads the area text into list; a data error or a failure of the system comes out as the
// RunEnd it throws, and list then holds what was read before it.
void ReadAreaText(std::string_view text, AreaList& list);

// Reads the area text, expecting a data error; answers its console line, or a note saying that
// the text was read or that the run ended some other way.
std::string AreaTextError(std::string_view text);

// The list's records in order, the tail included.
std::vector<const AreaRecord*> ListRecords(const AreaList& list);

// A point as an array, so that tests compare and print it whole.
inline std::array<Real, 3> Coords(const Vec3& p)
{
    return {p.x, p.y, p.z};
}

// Releases the list when the test ends, however it ends.
struct AreaListGuard {
    AreaList& List;
    ~AreaListGuard() { ReleaseAreaList(List); }
};

// The demos a draft reads: LS files by name, or their bytes held in memory by a page or a
// module, each streamed block by block through lensmith's LS reader as often as a step needs.
#pragma once

#include "base/real.h"
#include "run/run.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DemoSource {
    std::string Name;         // the LS file's name, as the error lines give it
    std::string_view Bytes;   // the file's bytes when InMemory
    bool InMemory = false;
};

// The focus entity at the end of one block, as a step of the draft sees it.
struct BlockEnd {
    Vec3 Focus;
    Real PlayTime = 0;  // the block's time, or the latest before it where the time went back
    Real Step = 0;      // the play time from the block before to this one
    bool First = false; // the demo's first block
};

// Opens the source into run.Ls (and starts the demo's reading there); the run ends through
// AbortRun when the file does not open.
void OpenDemoSource(Run& run, const DemoSource& source);

// Closes the LS file of a source opened by name.
void CloseDemoSource(Run& run, const DemoSource& source);

// The play time of the block just read, from the one before.
Real NextPlayTime(const DemoState& demo, Real before, bool first);

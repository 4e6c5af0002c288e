// The LS block reader: finds the first block, then reads one block at a time into DemoState,
// stopping after every time line and every record of an entity other than the focus entity
// so that its caller can act on them.
#pragma once

#include "demo/demo_state.h"
#include "text/line_reader.h"

#include <string_view>

// The start values of a demo for the given focus entity, its number as text.
void StartDemoState(DemoState& demo, std::string_view focusText);

// Drops the lines up to and including the first "block {"; false when the file ends first.
// lineFeedSeen tells whether a dropped line held a line feed.
bool SkipToFirstBlock(LineReader& ls, bool& lineFeedSeen);

// Ends the run through FailWith for a file without a block.
[[noreturn]] void FailNoBlock(bool lineFeedSeen);

// Where ReadBlockPart stopped.
enum class BlockPart {
    TimeLine,    // a time line has been read; the block goes on
    OtherRecord, // a record of another entity that DemoState's OtherRecordStops names has
                 // been read; the block goes on
    Closed,      // the block's closing "}" line has been read
    DemoEnded,   // the file ended after a finished block with only ignored lines left
};

// Makes the next ReadBlockPart begin a block.
void StartBlock(DemoState& demo);

// Reads on in the current block up to its next stop. Any early end of the file other than
// DemoEnded fails the run.
BlockPart ReadBlockPart(LineReader& ls, DemoState& demo);

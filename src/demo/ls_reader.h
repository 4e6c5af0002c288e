// The LS block reader: finds the first block, then reads one block at a time into DemoState.
#pragma once

struct Run;

// Drops the lines up to and including the first "block {"; false when the file ends first.
// lineFeedSeen tells whether a dropped line held a line feed.
bool SkipToFirstBlock(Run& run, bool& lineFeedSeen);

// Reads one block through its closing "}" line, calling TrackRecordEnd after every record of
// another entity. False when the file ended after a finished block with only ignored lines
// left, which is a normal end; any other early end fails the run.
bool ReadBlock(Run& run, bool blockFinishedBefore);

// The first block, the CAM header and the start values; fails when the file holds no block.
void StartDemo(Run& run);

// One turn of the block loop: a stop request ends the run here through StopRun; then
// TrackBlockStart, ReadBlock, TrackBlockEnd and CameraBlockEnd.
// False, with the last two left out, where ReadBlock found the normal end.
bool RunBlock(Run& run, bool blockFinishedBefore);

// The whole demo: StartDemo, then RunBlock until the end of the LS file.
void ReadDemo(Run& run);

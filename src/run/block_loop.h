// The block loop of the run sequence: the LS reader reads a block into DemoState, and the
// tracking steps and the camera cut act on what it read, telling the run's camera sink.
#pragma once

struct Run;

// Finds the first block, starts the camera script (the CAM header) and sets the start values;
// fails when the file holds no block.
void StartDemo(Run& run);

// Reads and acts on the next block. False, with nothing done, when the demo has ended: the
// file ended after a finished block, or only ignored lines were left after it.
bool PlayBlock(Run& run);

// The whole demo: StartDemo, then PlayBlock until the demo ends.
void ReadDemo(Run& run);

// The process around the run: what the program asks of it before the run starts.
#pragma once

// A console that is gone, or a file that reaches the size limit, must show as a failed
// write that the run reports, not end the process by a signal.
void PrepareProcess();

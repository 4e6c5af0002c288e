// A global operator new for tests that throws std::bad_alloc at the n-th allocation, as an
// exhausted heap would, and counts the allocations otherwise.
#pragma once

// The nth allocation from now fails (counted from 1), and with sticky every one after it
// too; 0 disarms. Either way the count starts again.
void FailAllocation(long nth, bool sticky);

long AllocationsCounted();

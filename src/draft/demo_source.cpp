// Opening a demo for one more pass over it, from its file or from memory.
#include "draft/demo_source.h"

#include "base/failure.h"
#include "platform/files.h"
#include "run/run_files.h"

#include <algorithm>

// Leaves run.Ls ready at the source's first line, so a step that needs another pass simply opens
// the source again.
void OpenDemoSource(Run& run, const DemoSource& source)
{
    run.LsName = source.Name;
    std::string location = "reading LS file " + source.Name;
    if (source.InMemory) {
        StartLineReaderOnBytes(run.Ls, source.Bytes, std::move(location), LsBufferSize);
        return;
    }
    PlatformFile file;
    int code = OpenForReading(source.Name, file);
    if (code != 0)
        AbortRun(code, "opening LS file " + source.Name);
    StartLineReader(run.Ls, file, std::move(location), LsBufferSize);
}

void CloseDemoSource(Run& run, const DemoSource& source)
{
    // Bytes in memory opened no platform file, so there is nothing to close.
    if (source.InMemory)
        return;
    int code = CloseFile(run.Ls.File);
    if (code != 0)
        AbortRun(code, "closing LS file " + source.Name);
}

// Play time never runs backwards after the first block: with before at 5, a block time of 3 gives
// 5, so the caller's step is 0 and not -2.
Real NextPlayTime(const DemoState& demo, Real before, bool first)
{
    Real time = demo.TimeRead ? demo.BlockTime : 0;
    return first ? time : std::max(before, time);
}

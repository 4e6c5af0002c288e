// One pass of a draft step over a demo: lensmith's LS reader, block by block, with the focus
// entity at each block end and, when asked, every other entity's record that is no
// projectile. The camera steps do not run here; the figures of the draft run them
// (draft_figures.cpp).
#pragma once

#include "base/failure.h"
#include "demo/ls_reader.h"
#include "draft/demo_source.h"
#include "platform/process.h"
#include "run/block_loop.h"

#include <vector>

// Calls look(BlockEnd) after every block and, with stops set to Every, other(Vec3) after
// every record of another entity that is no projectile. A data error ends the run through
// FailWith with lensmith's own message.
template <typename Look, typename Other>
void ReadDemoBlocks(Run& run, const DemoSource& source, RecordStops stops, Look look,
                    Other other)
{
    OpenDemoSource(run, source);
    std::vector<TimedCamEvent> events;
    StartCamEventList(run.Cam, events);
    StartDemo(run);
    run.Demo.OtherRecordStops = stops;
    BlockEnd end;
    end.First = true;
    while (!(run.Demo.BlockFinished && EndOfFile(run.Ls))) {
        if (int request = StopRequested())
            StopRun(request);
        StartBlock(run.Demo);
        BlockPart part = ReadBlockPart(run.Ls, run.Demo);
        for (; part == BlockPart::TimeLine || part == BlockPart::OtherRecord;
             part = ReadBlockPart(run.Ls, run.Demo))
            if (part == BlockPart::OtherRecord && !run.Demo.IsProjectile)
                other(run.Demo.OtherPos);
        if (part == BlockPart::DemoEnded)
            break;
        Real play = NextPlayTime(run.Demo, end.PlayTime, end.First);
        end.Step = end.First ? 0 : play - end.PlayTime;
        end.PlayTime = play;
        end.Focus = run.Demo.FocusPos;
        look(end);
        end.First = false;
    }
    CloseDemoSource(run, source);
}

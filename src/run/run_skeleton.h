// The run skeleton lensmith and lensmap share: the banner, the usage text, the tests of the
// file names, opening the inputs, the switches, and how each way of ending gives the exit
// status. Each program puts its own steps into it.
#pragma once

#include "base/failure.h"
#include "run/console_line.h"
#include "run/program_texts.h"
#include "run/run.h"

#include <new>
#include <span>
#include <string>

// The banner, then the usage text for fewer than three names; else the names, the tests that
// the inputs exist, that the output is none of them and is no file the program did not
// write, and the inputs opened. False with
// the run's status when the run ends here.
bool BeginRun(Run& run, const ProgramTexts& texts, std::span<const std::string> arguments,
              int& status);

// The LS file, the CAM file when the writer has one, and the area file, in this order.
void CloseRunFiles(Run& run);

// A data error: its console line, the files closed; answers its status.
int EndWithDataError(Run& run, const RunEnd& end);

// A stop request, the block in hand finished or a wait cut short: the files closed as at a
// normal end, then the Stopped line; answers its status.
int EndStopped(Run& run, const RunEnd& end);

// The files closed at a normal end: a stop request that came during the last block or while
// they closed still gives the Stopped line and its status (the CAM file complete), so that a
// script that sent the signal can tell. Answers 0 without one.
int EndOfNormalRun();

// A failure of the system, or a stop request while no file was open or closing them failed:
// the areas released, the pending CAM lines handed to the system as far as they go, the files
// let go unclosed, the diagnostic line written if the console still takes it. Allocates
// nothing, since memory may be what the run failed for.
int EndAborted(Run& run, int status, std::string_view line);

// The switches, the progress line, then the program's reading steps; a data error among them
// ends the run. The files are closed either way. Answers 0, the data error's status, or
// that of a stop request, also one that came after the last block.
template <typename Steps>
int ReadInputs(Run& run, const ProgramTexts& texts, std::span<const std::string> arguments,
               Steps steps)
{
    try {
        ReadRunSettings(run.Settings, arguments);
        WriteConsoleLine(texts.Doing + (" " + run.OutputName) + " from LS file " + run.LsName +
                         " using data from " + run.AreaName + "...");
        steps();
    } catch (const RunEnd& end) {
        if (end.Stopped)
            return EndStopped(run, end);
        if (!end.DataError)
            throw;
        return EndWithDataError(run, end);
    }
    CloseRunFiles(run);
    return EndOfNormalRun();
}

// Runs the program's sequence, which answers the exit status, and ends the run for every
// failure of the system, running out of memory included.
template <typename Sequence>
int GuardRun(Run& run, Sequence sequence)
{
    int status = 0;
    try {
        status = sequence();
    } catch (const RunEnd& end) {
        status = EndAborted(run, end.Status, end.Line);
    } catch (const std::bad_alloc&) {
        // Memory for a text or a buffer ends the run as memory for an area record does; this
        // line needs none of its own.
        status = EndAborted(run, CodeOutOfMemory, "Runtime error 203 at allocating memory.");
    }
    ReleaseAreaList(run.Areas);
    return status;
}

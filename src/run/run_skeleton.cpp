// The shared steps of the run skeleton.
#include "run/run_skeleton.h"

#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "run/banner.h"
#include "run/console_line.h"
#include "run/run_files.h"

bool BeginRun(Run& run, const ProgramTexts& texts, std::span<const std::string> arguments,
              int& status)
{
    status = 0;
    StartStopChecks();
    WriteBanner(texts);
    if (arguments.size() < 3) {
        WriteUsage(texts);
        status = StatusUsage;
        return false;
    }
    run.LsName = arguments[LsArgument];
    run.AreaName = arguments[texts.AreaArgument];
    run.OutputName = arguments[texts.OutputArgument];
    if (!InputsExist(run)) {
        status = StatusMissingInput;
        return false;
    }
    // Creating the output would empty an input before it is read.
    if (NamesAnInput(run, run.OutputName)) {
        WriteConsoleLine(std::string("Error: ") + texts.OutputKind + " is one of the input files");
        status = StatusDataError;
        return false;
    }
    // Swapping two names would otherwise empty a hand-written file. The output's own test,
    // through the file once it is open and locked, keeps one put there since; this one
    // comes first, so that a file that may be read but not written is kept as well.
    if (IsForeignFile(run.OutputName, texts.OutputMarker)) {
        WriteConsoleLine(std::string("Error: ") + texts.OutputKind + " " + run.OutputName +
                         " exists and was not written by " + texts.Name);
        status = StatusDataError;
        return false;
    }
    OpenInputFiles(run);
    return true;
}

void CloseRunFiles(Run& run, const ProgramTexts& texts)
{
    CloseRunFile(run.Ls.File, "LS file " + run.LsName);
    if (WritesCamText(run.Cam)) {
        FlushCam(run.Cam.Text);
        CloseRunFile(run.Cam.Text.File, texts.OutputKind + (" " + run.OutputName));
    }
    CloseRunFile(run.AreaReader.File, "area file " + run.AreaName);
}

int EndWithDataError(Run& run, const ProgramTexts& texts, const RunEnd& end)
{
    TakeBackPicture(run.Picture);
    WriteConsoleLine(end.Line);
    CloseRunFiles(run, texts);
    return end.Status;
}

int EndStopped(Run& run, const ProgramTexts& texts, const RunEnd& end)
{
    TakeBackPicture(run.Picture);
    CloseRunFiles(run, texts);
    WriteConsoleLine(end.Line);
    return end.Status;
}

int EndOfNormalRun()
{
    int request = StopRequested();
    if (request == 0)
        return 0;
    RunEnd end = StopEnd(request);
    WriteConsoleLine(end.Line);
    return end.Status;
}

int EndAborted(Run& run, int status, std::string_view line)
{
    // The areas go first: memory may be what the run failed for.
    ReleaseAreaList(run.Areas);
    FlushCamQuietly(run.Cam.Text);
    TakeBackPicture(run.Picture);
    bool consoleTakes = EndCutConsoleLine();
    DropFile(run.Ls.File);
    DropFile(run.Cam.Text.File);
    DropFile(run.AreaReader.File);
    if (consoleTakes)
        WriteConsoleText(line);
    return status;
}

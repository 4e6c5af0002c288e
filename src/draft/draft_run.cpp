// The lensdraft run. Switches stand after the names: "--force", "--place" with the area file
// and the row it takes, or a word that begins with "/" or "-" and holds no other "/", "\" or
// "." (which a path to a file would), read as lensmith reads its switches. With --place the
// run writes the area file with one area's camera placed instead of a draft. The draft is made in memory and written in one piece; a write
// that fails takes the file back, so no torn draft is left.
#include "draft/draft_run.h"

#include "base/failure.h"
#include "draft/draft_figures.h"
#include "draft/draft_place.h"
#include "draft/draft_plan.h"
#include "draft/draft_text.h"
#include "platform/files.h"
#include "run/banner.h"
#include "run/console_line.h"
#include "run/run_files.h"
#include "run/run_skeleton.h"
#include "text/numbers.h"

#include <vector>

namespace {

const char* const UsageLines[] = {
    "USAGE: LENSDRAFT <infile.ls>... <draft.zdf> [--force] [switches]",
    "       LENSDRAFT <infile.ls> <placed.zdf> --place <datafile.zdf> <row> [--force] [switches]",
    "",
    "infile.ls    - the decompiled demo files, of one level",
    "draft.zdf    - the area file to write; an existing file only with --force",
    "--place      - write datafile.zdf with the camera of the area on its row placed",
    "",
    "Switches, as for LENSMITH; /E chooses the entity the cameras follow:",
};

const ProgramTexts DraftTexts = {
    "Lensdraft", " - drafts the area file of a demo", UsageLines, 1, 1, "draft file", "",
    "Drafting area file",
};

bool IsSwitch(const std::string& argument)
{
    if (argument == "--force")
        return true;
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-'))
        return false;
    return argument.find_first_of("/\\.", 1) == std::string::npos;
}

struct DraftCommand {
    std::vector<std::string> LsNames;
    std::string DraftName;
    bool Force = false;
    bool Place = false;       // --place, with the area file and the row after it
    std::string AreaName;
    std::string RowText;
    std::vector<std::string> SwitchArguments; // after three empty places, for ReadRunSettings
};

DraftCommand ReadCommand(std::span<const std::string> arguments)
{
    DraftCommand command;
    command.SwitchArguments.assign(FirstSwitch, "");
    std::vector<std::string> names;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--force") {
            command.Force = true;
        } else if (argument == "--place" && !command.Place && at + 2 < arguments.size()) {
            command.Place = true;
            command.AreaName = arguments[at + 1];
            command.RowText = arguments[at + 2];
            at += 2;
        } else if (argument == "--place") {
            command.Place = true; // without both names: the usage text
        }
        else if (IsSwitch(argument))
            command.SwitchArguments.push_back(argument);
        else
            names.push_back(argument);
    }
    if (!names.empty()) {
        command.DraftName = names.back();
        names.pop_back();
    }
    command.LsNames = std::move(names);
    return command;
}

[[noreturn]] void FailExistingDraft(const std::string& name)
{
    FailWith("draft file " + name + " exists; give --force to write over it");
}

// The draft in one piece, under the lock lensmith and lensmap take on their outputs. Without
// --force a regular file found there once the file is open and locked is kept, so that one
// put under the name after the test of the name is kept too. A write or close that fails
// takes the draft back, removed while still locked when this run made it, else emptied, so
// that no torn draft is left.
void WriteDraftFile(const std::string& name, const std::string& text, bool force)
{
    PlatformFile file;
    std::string created;
    int code = OpenOutput(name, file, &created);
    if (code == CodeFileLocked)
        FailLockedOutput(DraftTexts, name);
    if (code != 0)
        AbortRun(code, "creating draft file " + name);
    std::size_t got = 0;
    if (!force && created.empty() && ReadOutputStart(file, nullptr, 0, got)) {
        DropFile(file);
        FailExistingDraft(name);
    }
    code = EmptyOutput(file);
    std::size_t written = 0;
    if (code == 0)
        code = WriteAll(file, text.data(), text.size(), written);
    if (code != 0) {
        if (!created.empty()) {
            RemoveOutput(file, created);
        } else {
            CutFile(file, 0);
            DropFile(file);
        }
        AbortRun(code, "writing draft file " + name);
    }
    if (int closing = CloseFile(file)) {
        if (!created.empty())
            RemoveFile(created);
        else if (CreateEmpty(name, file) == 0)
            DropFile(file);
        AbortRun(closing, "closing draft file " + name);
    }
}

void ReportDraft(const std::string& name, const Draft& draft)
{
    const DraftFigures& f = draft.Figures;
    WriteConsoleLine("Wrote " + WholeToText(static_cast<std::uint32_t>(draft.Plan.Areas.size())) +
                     " areas with " +
                     WholeToText(static_cast<std::uint32_t>(draft.Plan.Groups.size())) +
                     " cameras to " + name);
    WriteConsoleLine("Inside an area: " + PercentText(Share(f.Inside, f.Time)) + " of " +
                     SecondsText(f.Time));
    WriteConsoleLine("Stay cameras: " + PercentText(Share(f.StayTime, f.Time)) +
                     " of the time; within " + RealToText(NearDistance, 0) + " units " +
                     PercentText(Share(f.StayNear, f.StayTime)) + ", in frame " +
                     PercentText(Share(f.StayInFrame, f.StayTime)));
    WriteConsoleLine("Shots: " + WholeToText(static_cast<std::uint32_t>(f.ShotLengths.size())) +
                     ", median " + SecondsText(MedianShot(f)) + ", " +
                     PercentText(ShareOfShotsUnder(f, 1)) + " under 1 s");
}

// A name that holds a file is written over only with --force; false after the line that
// refuses it.
bool MayWriteDraft(const DraftCommand& command)
{
    std::string start;
    if (command.Force || !ReadRegularFileStart(command.DraftName, 0, start))
        return true;
    WriteConsoleLine("Error: draft file " + command.DraftName +
                     " exists; give --force to write over it");
    return false;
}

// The steps that read the switches, the demos and the area file and write the draft: a data
// error or a stop in them ends the run with its line, an AbortRun goes on to the skeleton.
template <typename Steps>
int RunDraftSteps(Run& run, Steps steps)
{
    try {
        steps();
    } catch (const RunEnd& end) {
        if (!end.DataError && !end.Stopped)
            throw;
        DropFile(run.Ls.File);
        WriteConsoleLine(end.Line);
        return end.Status;
    }
    return EndOfNormalRun();
}

int DraftSequence(Run& run, const DraftCommand& command)
{
    if (command.LsNames.empty()) {
        WriteUsage(DraftTexts);
        return StatusUsage;
    }
    for (const std::string& name : command.LsNames) {
        if (!IsReadableFile(name)) {
            WriteConsoleLine("File " + name + " does not exist.");
            return StatusMissingInput;
        }
        if (NamesSameFile(name, command.DraftName)) {
            WriteConsoleLine("Error: draft file is one of the LS files");
            return StatusDataError;
        }
    }
    if (!MayWriteDraft(command))
        return StatusDataError;
    std::vector<DemoSource> sources;
    for (const std::string& name : command.LsNames)
        sources.push_back(DemoSource{name, {}, false});
    return RunDraftSteps(run, [&] {
        ReadRunSettings(run.Settings, command.SwitchArguments);
        WriteConsoleLine(std::string(DraftTexts.Doing) + " " + command.DraftName +
                         " from LS file" + (sources.size() > 1 ? "s " : " ") +
                         [&] {
                             std::string names;
                             for (const std::string& name : command.LsNames)
                                 names += (names.empty() ? "" : ", ") + name;
                             return names;
                         }() + "...");
        Draft draft = MakeDraft(run, sources);
        WriteDraftFile(command.DraftName, draft.Text, command.Force);
        ReportDraft(command.DraftName, draft);
    });
}

// The area file whole, for the placement, which edits its bytes.
std::string ReadAreaFileBytes(const std::string& name)
{
    PlatformFile file;
    if (int code = OpenForReading(name, file))
        AbortRun(code, "opening area file " + name);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        std::size_t got = 0;
        if (int code = ReadSome(file, buffer, sizeof buffer, got)) {
            DropFile(file);
            AbortRun(code, "reading area file " + name);
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    if (int code = CloseFile(file))
        AbortRun(code, "closing area file " + name);
    return bytes;
}

std::uint32_t ReadRow(const std::string& text)
{
    WholeReading row = TextToWhole(text);
    if (row.Failed || row.Value < 1)
        FailWith("Row number expected - " + text);
    return static_cast<std::uint32_t>(row.Value);
}

void ReportPlacement(const std::string& name, const AreaPlacement& placed)
{
    WriteConsoleLine("Wrote " + name + ": the camera of " +
                     WholeToText(static_cast<std::uint32_t>(placed.AreaCount)) +
                     (placed.AreaCount == 1 ? " area, " : " areas, ") +
                     SecondsText(placed.After.Figures.Time) + " in them, on row " +
                     WholeToText(placed.StayRow) + ": " + placed.StayLine);
    WriteConsoleLine("Before: " + CameraFiguresText(placed.Before));
    WriteConsoleLine("After: " + CameraFiguresText(placed.After));
}

// lensdraft LS PLACED --place AREAFILE ROW: the area file written again with the camera of
// the area on ROW placed; the area file itself is never the output, so a failed write can
// only ever take back a file of this run's.
int PlaceSequence(Run& run, const DraftCommand& command)
{
    if (command.LsNames.empty() || command.AreaName.empty()) {
        WriteUsage(DraftTexts);
        return StatusUsage;
    }
    if (command.LsNames.size() > 1) {
        WriteConsoleLine("Error: --place reads one LS file");
        return StatusDataError;
    }
    const std::string& ls = command.LsNames.front();
    for (const std::string* name : {&ls, &command.AreaName})
        if (!IsReadableFile(*name)) {
            WriteConsoleLine("File " + *name + " does not exist.");
            return StatusMissingInput;
        }
    if (NamesSameFile(ls, command.DraftName) || NamesSameFile(command.AreaName, command.DraftName)) {
        WriteConsoleLine("Error: draft file is one of the input files");
        return StatusDataError;
    }
    if (!MayWriteDraft(command))
        return StatusDataError;
    DemoSource source{ls, {}, false};
    return RunDraftSteps(run, [&] {
        ReadRunSettings(run.Settings, command.SwitchArguments);
        WriteConsoleLine("Placing camera in " + command.DraftName + " for row " +
                         command.RowText + " of " + command.AreaName + " from LS file " + ls +
                         "...");
        std::uint32_t row = ReadRow(command.RowText);
        std::string areaBytes = ReadAreaFileBytes(command.AreaName);
        AreaPlacement placed = PlaceCamera(run, source, areaBytes, AreaIndexOfRow(areaBytes, row));
        WriteDraftFile(command.DraftName, placed.FileBytes, command.Force);
        ReportPlacement(command.DraftName, placed);
    });
}

} // namespace

int RunLensdraft(std::span<const std::string> arguments)
{
    Run run;
    return GuardRun(run, [&] {
        WriteBanner(DraftTexts);
        DraftCommand command = ReadCommand(arguments);
        return command.Place ? PlaceSequence(run, command) : DraftSequence(run, command);
    });
}

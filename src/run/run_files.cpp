// The input files over the platform layer; every failure ends the run through AbortRun.
#include "run/run_files.h"

#include "base/failure.h"
#include "platform/files.h"
#include "run/console_line.h"

#include <algorithm>

namespace {

// what is the kind of file, such as "LS file"; joined with name it identifies the file in failure
// texts.
void OpenInput(LineReader& reader, const std::string& name, const std::string& what,
               std::size_t bufferSize)
{
    // Formed first: memory that runs out after the open would leave the file open.
    std::string location = "reading " + what + " " + name;
    PlatformFile file;
    int code = OpenForReading(name, file);
    if (code != 0)
        AbortRun(code, "opening " + what + " " + name);
    // From here the reader holds the file: CloseRunFiles and EndAborted reach it through the
    // reader's File.
    StartLineReader(reader, file, std::move(location), bufferSize);
}

} // namespace

bool InputsExist(const Run& run)
{
    // The LS file is tested first, so when both are missing only its line appears.
    for (const std::string* input : {&run.LsName, &run.AreaName}) {
        if (!IsReadableFile(*input)) {
            WriteConsoleLine("File " + *input + " does not exist.");
            return false;
        }
    }
    return true;
}

bool NamesAnInput(const Run& run, const std::string& output)
{
    return NamesSameFile(output, run.LsName) || NamesSameFile(output, run.AreaName);
}

// An empty start is not foreign, which lets a file just created pass. The comparison is exact, so
// callers pass at most as many bytes as marker has; a file shorter than marker, but not empty,
// counts as foreign.
bool IsForeignStart(std::string_view start, std::string_view marker)
{
    return !start.empty() && start != marker;
}

bool IsForeignFile(const std::string& name, std::string_view marker)
{
    std::string start;
    return ReadRegularFileStart(name, marker.size(), start) && IsForeignStart(start, marker);
}

void OpenInputFiles(Run& run)
{
    OpenInput(run.Ls, run.LsName, "LS file", LsBufferSize);
    OpenInput(run.AreaReader, run.AreaName, "area file", AreaBufferSize);
}

namespace {

// Allocates nothing, so that memory that runs out cannot leave the file open and locked.
bool HoldsForeignFile(PlatformFile& file, std::string_view marker)
{
    char start[64];
    std::size_t got = 0;
    // A marker longer than the 64 bytes of start is compared by its first 64 only; cutting both
    // sides to the same count keeps them comparable.
    std::size_t count = std::min(marker.size(), sizeof start);
    return ReadOutputStart(file, start, count, got) &&
           IsForeignStart(std::string_view(start, got), marker.substr(0, count));
}

[[noreturn]] void FailForeignOutput(const ProgramTexts& texts, const std::string& name)
{
    // The wording matches what BeginRun prints when its test by name finds such a file.
    throw RunEnd{true, StatusDataError,
                 "Error: " + std::string(texts.OutputKind) + " " + name +
                     " exists and was not written by " + texts.Name};
}

} // namespace

void OpenRunOutput(const ProgramTexts& texts, const std::string& name, PlatformFile& file,
                   const std::string& creating, std::string* created)
{
    int code = OpenOutput(name, file, created);
    // A lock held by another run ends this one as a data error, unlike the other codes, which go
    // to AbortRun as failures of the system.
    if (code == CodeFileLocked)
        FailLockedOutput(texts, name);
    if (code != 0)
        AbortRun(code, creating);
    if (HoldsForeignFile(file, texts.OutputMarker)) {
        // The file is let go before the throw, since the caller may hold it only in a local, as
        // CreateCamFile does. Clearing created keeps TakeBackPicture from later removing a file
        // that is to be kept.
        DropFile(file);
        if (created != nullptr)
            created->clear();
        FailForeignOutput(texts, name);
    }
}

void EmptyRunOutput(const ProgramTexts& texts, const std::string& name, PlatformFile& file,
                    const std::string& creating)
{
    if (HoldsForeignFile(file, texts.OutputMarker)) {
        DropFile(file);
        FailForeignOutput(texts, name);
    }
    if (int code = EmptyOutput(file))
        AbortRun(code, creating);
}

void TakeBackPicture(HeldPicture& picture)
{
    // A file this run made is removed even if writing had begun; only one that existed before is
    // cut to length 0. DropFile comes last because both steps need the open file. The reset fields
    // make a second call, as when closing the files fails after a data error, remove and cut
    // nothing.
    if (!picture.Created.empty())
        RemoveOutput(picture.File, picture.Created);
    else if (picture.Started && picture.File.Handle != -1)
        CutFile(picture.File, 0);
    DropFile(picture.File);
    picture.Created.clear();
    picture.Started = false;
}

void FailLockedOutput(const ProgramTexts& texts, const std::string& name)
{
    throw RunEnd{true, StatusDataError,
                 "Error: " + std::string(texts.OutputKind) + " " + name +
                     " is being written by another run"};
}

void CloseRunFile(PlatformFile& file, const std::string& what)
{
    // A failed close ends the run too, since a system may report a failed write only then.
    int code = CloseFile(file);
    if (code != 0)
        AbortRun(code, "closing " + what);
}

namespace {

std::string CreatingText(const Run& run)
{
    // Without the separate text for an empty name, the failure line would break off after "CAM
    // file ".
    return run.OutputName.empty() ? std::string("creating a CAM file of no name")
                                  : "creating CAM file " + run.OutputName;
}

} // namespace

void CreateCamFile(Run& run, const ProgramTexts& texts)
{
    // Formed first: memory that runs out after the file is created would leave it open and
    // locked.
    std::string location = "writing CAM file " + run.OutputName;
    PlatformFile cam;
    OpenRunOutput(texts, run.OutputName, cam, CreatingText(run));
    // The sink gets the file only after OpenRunOutput has accepted it; if that throws, run.Cam is
    // left as it was.
    StartCamFileSink(run.Cam, cam, std::move(location));
}

void EmptyCamFile(Run& run, const ProgramTexts& texts)
{
    // Works on the file the sink already holds, so CreateCamFile must have run first.
    EmptyRunOutput(texts, run.OutputName, run.Cam.Text.File, CreatingText(run));
}

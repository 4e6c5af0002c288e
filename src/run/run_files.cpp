// The input files over the platform layer; every failure ends the run through AbortRun.
#include "run/run_files.h"

#include "base/failure.h"
#include "platform/files.h"
#include "run/console_line.h"

namespace {

void OpenInput(LineReader& reader, const std::string& name, const std::string& what,
               std::size_t bufferSize)
{
    // Formed first: memory that runs out after the open would leave the file open.
    std::string location = "reading " + what + " " + name;
    PlatformFile file;
    int code = OpenForReading(name, file);
    if (code != 0)
        AbortRun(code, "opening " + what + " " + name);
    StartLineReader(reader, file, std::move(location), bufferSize);
}

} // namespace

bool InputsExist(const Run& run)
{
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

bool IsForeignFile(const std::string& name, std::string_view marker)
{
    std::string start;
    if (!ReadRegularFileStart(name, marker.size(), start))
        return false;
    return !start.empty() && start != marker;
}

void OpenInputFiles(Run& run)
{
    OpenInput(run.Ls, run.LsName, "LS file", LsBufferSize);
    OpenInput(run.AreaReader, run.AreaName, "area file", AreaBufferSize);
}

void FailLockedOutput(const ProgramTexts& texts, const std::string& name)
{
    throw RunEnd{true, StatusDataError,
                 "Error: " + std::string(texts.OutputKind) + " " + name +
                     " is being written by another run"};
}

void CloseRunFile(PlatformFile& file, const std::string& what)
{
    int code = CloseFile(file);
    if (code != 0)
        AbortRun(code, "closing " + what);
}

namespace {

std::string CreatingText(const Run& run)
{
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
    int code = OpenOutput(run.OutputName, cam);
    if (code == CodeFileLocked)
        FailLockedOutput(texts, run.OutputName);
    if (code != 0)
        AbortRun(code, CreatingText(run));
    StartCamFileSink(run.Cam, cam, std::move(location));
}

void EmptyCamFile(Run& run)
{
    if (int code = EmptyOutput(run.Cam.Text.File))
        AbortRun(code, CreatingText(run));
}

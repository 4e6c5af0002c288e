// The end-to-end driver: runs every case directory of the cases tree against one built
// program and compares the console, the exit status and the files the run leaves behind.
//
//   e2e_driver --program=PATH [--system=posix|windows|wasi] [--cases=DIR] [--scratch=DIR]
//              [GoogleTest flags]
//
// The program may also be named by LENSMITH_E2E_PROGRAM, its system by LENSMITH_E2E_SYSTEM,
// the cases tree by LENSMITH_E2E_CASES and the scratch base by LENSMITH_E2E_SCRATCH. The case
// format is in README.md beside this file.
#include "child_program.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct DriverSettings {
    fs::path Program;
    std::string System; // the system the program is built for: cases of another are skipped
    fs::path Cases;
    fs::path ScratchBase;
    bool ScratchGiven = false; // on the command line or in the environment
};

DriverSettings Settings;

// The files many cases share, beside the cases tree: a case names those it takes in its file
// shared.
fs::path SharedDir()
{
    return Settings.Cases.parent_path() / "shared";
}

// A run that takes longer than this is taken for a hang and killed.
constexpr auto RunTimeLimit = std::chrono::seconds(60);

struct CaseDir {
    std::string Name; // group_case, as GoogleTest shows it
    fs::path Dir;
};

// GoogleTest shows a case by its directory.
void PrintTo(const CaseDir& c, std::ostream* out)
{
    *out << c.Dir.string();
}

// --- reading the case files ---

std::optional<std::string> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines end in LF; a last line without one still counts, an empty text has no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Names a group or case directory may use that GoogleTest does not take in a test name.
std::string TestNameFor(const std::string& group, const std::string& name)
{
    std::string joined = group + "_" + name;
    for (char& c : joined)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return joined;
}

std::vector<fs::path> SortedSubdirectories(const fs::path& dir)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error))
        if (entry.is_directory())
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<CaseDir> DiscoverCases()
{
    std::vector<CaseDir> cases;
    for (const fs::path& group : SortedSubdirectories(Settings.Cases))
        for (const fs::path& dir : SortedSubdirectories(group))
            cases.push_back({TestNameFor(group.filename().string(), dir.filename().string()), dir});
    return cases;
}

bool ParseLimits(const std::string& text, ChildLimits& limits, std::string& problem)
{
    for (const std::string& line : SplitLines(text)) {
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::string name;
        unsigned long long value = 0;
        if (!(words >> name >> value)) {
            problem = "unreadable limits line: " + line;
            return false;
        }
        if (name == "nofile")
            limits.OpenFiles = static_cast<rlim_t>(value);
        else if (name == "fsize") // in 512-byte blocks, as ulimit -f counts
            limits.FileSize = static_cast<rlim_t>(value) * 512;
        else {
            problem = "unknown limit: " + name;
            return false;
        }
    }
    return true;
}

// The systems a program may be built for.
bool IsSystem(const std::string& name)
{
    return name == "posix" || name == "windows" || name == "wasi";
}

// --- showing a difference ---

std::string Visible(const std::string& bytes)
{
    std::string shown;
    for (unsigned char c : bytes) {
        if (c == '\r')
            shown += "<CR>";
        else if (c == '\n')
            shown += "<LF>";
        else if (c < 32 || c >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            shown += hex;
        } else
            shown += static_cast<char>(c);
    }
    return shown;
}

// The line of text (up to and including its LF) that holds the byte at offset.
std::string LineAround(const std::string& text, std::size_t offset)
{
    if (offset >= text.size())
        return "(end of data)";
    std::size_t start = offset == 0 ? 0 : text.rfind('\n', offset - 1);
    start = start == std::string::npos || offset == 0 ? 0 : start + 1;
    std::size_t end = text.find('\n', offset);
    end = end == std::string::npos ? text.size() : end + 1;
    return "\"" + Visible(text.substr(start, end - start)) + "\"";
}

std::string DiffHint(const std::string& what, const std::string& expected, const std::string& actual)
{
    std::size_t offset = 0;
    while (offset < expected.size() && offset < actual.size() && expected[offset] == actual[offset])
        ++offset;
    std::size_t line = 1 + std::count(expected.begin(), expected.begin() + offset, '\n');
    std::ostringstream hint;
    hint << what << " differs at byte " << offset << " (line " << line << "); expected "
         << expected.size() << " bytes, got " << actual.size() << "\n"
         << "  expected: " << LineAround(expected, offset) << "\n"
         << "  actual:   " << LineAround(actual, offset) << "\n";
    return hint.str();
}

// --- running ---

// Runs the case's setup script with /bin/sh in the working directory; answers why it failed,
// or nothing.
std::string RunSetup(const fs::path& script, const fs::path& workDir)
{
    ChildEnd end = RunChild({.Program = "/bin/sh", .Arguments = {script.string()},
                             .Directory = workDir.string()});
    if (!end.Failure.empty())
        return end.Failure;
    if (end.Status != 0)
        return "status " + std::to_string(end.Status) + ": " + end.Output + end.Errors;
    return "";
}

// Files copied from the cases tree keep its modes, which a read-only checkout would pass on:
// the owner may always write them, and a case sets other modes in its setup script.
void LetOwnerWrite(const fs::path& dir)
{
    std::error_code error;
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add, error);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir, error))
        if (!entry.is_symlink())
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
}

// --- the checks after the run ---

void CheckBytes(const std::string& what, const std::string& expected, const std::string& actual)
{
    if (expected != actual)
        ADD_FAILURE() << DiffHint(what, expected, actual);
}

void CheckOutFiles(const fs::path& outDir, const fs::path& workDir)
{
    if (!fs::is_directory(outDir))
        return;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(outDir))
        if (!entry.is_directory())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        fs::path relative = fs::relative(file, outDir);
        fs::path left = workDir / relative;
        std::error_code error;
        if (!fs::is_regular_file(left, error)) {
            ADD_FAILURE() << "file " << relative << " is missing after the run (or not a plain file)";
            continue;
        }
        CheckBytes("file " + relative.string(), ReadBytes(file).value_or(""),
                   ReadBytes(left).value_or(""));
    }
}

void CheckAbsent(const std::string& names, const fs::path& workDir)
{
    for (const std::string& name : SplitLines(names)) {
        if (name.empty())
            continue;
        std::error_code error;
        if (fs::symlink_status(workDir / name, error).type() != fs::file_type::not_found)
            ADD_FAILURE() << "\"" << name << "\" exists after the run but must not";
    }
}

// --- the test ---

class EndToEnd : public testing::TestWithParam<CaseDir> {};

TEST_P(EndToEnd, Case)
{
    const fs::path& dir = GetParam().Dir;
    std::optional<std::string> onlySystems = ReadBytes(dir / "system");
    if (onlySystems) {
        std::vector<std::string> systems = SplitLines(*onlySystems);
        ASSERT_TRUE(!systems.empty() && std::all_of(systems.begin(), systems.end(), IsSystem))
            << "system must hold posix, windows or wasi, one a line";
        if (std::find(systems.begin(), systems.end(), Settings.System) == systems.end())
            GTEST_SKIP() << "a case for programs of another system";
    }
    std::optional<std::string> cmd = ReadBytes(dir / "cmd");
    std::optional<std::string> console = ReadBytes(dir / "console");
    std::optional<std::string> statusText = ReadBytes(dir / "status");
    ASSERT_TRUE(cmd && console && statusText)
        << dir << " needs the files cmd, console and status";
    std::vector<std::string> statusLines = SplitLines(*statusText);
    ASSERT_TRUE(statusLines.size() == 1 && !statusLines[0].empty() &&
                statusLines[0].find_first_not_of("0123456789") == std::string::npos)
        << "status must hold one decimal number on one line";
    int expectedStatus = std::stoi(statusLines[0]);
    ChildLimits limits;
    std::string problem;
    ASSERT_TRUE(ParseLimits(ReadBytes(dir / "limits").value_or(""), limits, problem)) << problem;
    std::string stdoutKind = SplitLines(ReadBytes(dir / "stdout").value_or("file")).at(0);
    ASSERT_TRUE(stdoutKind == "file" || stdoutKind == "full")
        << "stdout must hold file or full, not " << stdoutKind;
    std::string workDirKind = SplitLines(ReadBytes(dir / "workdir").value_or("kept")).at(0);
    ASSERT_TRUE(workDirKind == "kept" || workDirKind == "removed")
        << "workdir must hold kept or removed, not " << workDirKind;
    bool asNobody = fs::exists(dir / "user") && RunningAsRoot();
    if (asNobody && !UnprivilegedRunProblem().empty())
        GTEST_SKIP() << "the case runs as an unprivileged user: " << UnprivilegedRunProblem();

    // The scratch holds the program's working directory and, beside it, the captured output.
    // A run as nobody gets one that user can reach, in the scratch base when it was given.
    std::string base = Settings.ScratchBase.string();
    ScratchDir scratch(asNobody ? ScratchReach::Everyone : ScratchReach::Owner,
                       asNobody && !Settings.ScratchGiven ? "" : base);
    fs::path workDir = fs::path(scratch.Path) / "run";
    fs::create_directory(workDir);
    if (std::optional<std::string> shared = ReadBytes(dir / "shared")) {
        for (const std::string& name : SplitLines(*shared)) {
            if (name.empty())
                continue;
            fs::path fixture = SharedDir() / name;
            ASSERT_TRUE(fs::is_regular_file(fixture)) << "no shared file " << fixture;
            fs::copy_file(fixture, workDir / name);
        }
    }
    if (fs::is_directory(dir / "in"))
        fs::copy(dir / "in", workDir, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    LetOwnerWrite(workDir);
    if (asNobody)
        fs::permissions(workDir, fs::perms::all);
    if (fs::exists(dir / "setup")) {
        std::string failure = RunSetup(fs::absolute(dir / "setup"), workDir);
        scratch.Keep = !failure.empty();
        ASSERT_EQ(failure, "") << "the setup script failed; scratch kept in " << scratch.Path;
    }

    ChildRun run{.Program = Settings.Program.string(),
                 .Arguments = SplitLines(*cmd),
                 .Directory = workDir.string(),
                 .Output = stdoutKind == "full" ? ChildOutput::DevFull : ChildOutput::File,
                 .OutputFile = scratch / "stdout",
                 .ErrorFile = scratch / "stderr",
                 .Limits = limits,
                 .RemoveDirectory = workDirKind == "removed",
                 .Unprivileged = asNobody,
                 .TimeLimit = RunTimeLimit};
    ChildEnd end = RunChild(run);
    ASSERT_EQ(end.Failure, "") << "cannot start the program";
    ASSERT_FALSE(end.TimedOut) << "the program ran longer than the time limit and was killed";

    std::string stderrBytes = ReadBytes(run.ErrorFile).value_or("");
    std::string stdoutBytes = end.Output;
    bool signalled = end.Status >= 1000;
    EXPECT_FALSE(signalled) << "the program was ended by signal " << end.Status - 1000;
    if (!signalled) {
        EXPECT_EQ(end.Status, expectedStatus) << "exit status";
    }
    CheckBytes("console", *console, stdoutBytes);
    EXPECT_EQ(stderrBytes, "") << "the program wrote to its error stream";
    CheckOutFiles(dir / "out", workDir);
    CheckAbsent(ReadBytes(dir / "absent").value_or(""), workDir);

    if (HasFailure()) {
        scratch.Keep = true;
        std::cout << "  case " << dir.string() << "\n  scratch kept in " << scratch.Path << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(DiscoverCases()),
                         [](const testing::TestParamInfo<CaseDir>& info) { return info.param.Name; });

// Takes --name=value from the arguments, removing it, or the environment variable.
std::string TakeOption(int& argc, char** argv, const std::string& name, const char* variable)
{
    std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) != 0)
            continue;
        std::string value = argv[i] + prefix.size();
        std::copy(argv + i + 1, argv + argc + 1, argv + i);
        --argc;
        return value;
    }
    const char* value = std::getenv(variable);
    return value ? value : "";
}

} // namespace

int main(int argc, char** argv)
{
    std::string program = TakeOption(argc, argv, "program", "LENSMITH_E2E_PROGRAM");
    std::string cases = TakeOption(argc, argv, "cases", "LENSMITH_E2E_CASES");
    std::string scratch = TakeOption(argc, argv, "scratch", "LENSMITH_E2E_SCRATCH");
    std::string system = TakeOption(argc, argv, "system", "LENSMITH_E2E_SYSTEM");
    if (program.empty()) {
        std::cerr << "e2e_driver: name the program with --program=PATH or LENSMITH_E2E_PROGRAM\n";
        return 2;
    }
    Settings.Program = fs::absolute(program);
    Settings.System = system.empty() ? "posix" : system;
    if (!IsSystem(Settings.System)) {
        std::cerr << "e2e_driver: the system is posix, windows or wasi, not " << system << "\n";
        return 2;
    }
    Settings.Cases = fs::absolute(cases.empty() ? LENSMITH_E2E_CASES_DIR : cases);
    Settings.ScratchBase = scratch.empty() ? fs::temp_directory_path() : fs::absolute(scratch);
    Settings.ScratchGiven = !scratch.empty();
    if (DiscoverCases().empty()) {
        std::cerr << "e2e_driver: no case directories under " << Settings.Cases << "\n";
        return 2;
    }
    // The cases are discovered while GoogleTest starts, so the settings come first.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

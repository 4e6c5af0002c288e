// The end-to-end driver: runs every case directory of the cases tree against one built
// program and compares the console, the exit status and the files the run leaves behind.
//
//   e2e_driver --program=PATH [--cases=DIR] [--scratch=DIR] [GoogleTest flags]
//
// The program may also be named by LENSMITH_E2E_PROGRAM, the cases tree by LENSMITH_E2E_CASES
// and the scratch base by LENSMITH_E2E_SCRATCH. The case format is in README.md beside this file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct DriverSettings {
    fs::path Program;
    fs::path Cases;
    fs::path ScratchBase;
};

DriverSettings Settings;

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

struct Limit {
    int Resource = 0;
    rlim_t Value = 0;
};

struct Outcome {
    bool Started = false;
    bool TimedOut = false;
    bool Signalled = false;
    int Status = 0; // the exit status, or the signal's number
};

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

bool ParseLimits(const std::string& text, std::vector<Limit>& limits, std::string& problem)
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
            limits.push_back({RLIMIT_NOFILE, static_cast<rlim_t>(value)});
        else if (name == "fsize") // in 512-byte blocks, as ulimit -f counts
            limits.push_back({RLIMIT_FSIZE, static_cast<rlim_t>(value) * 512});
        else {
            problem = "unknown limit: " + name;
            return false;
        }
    }
    return true;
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

bool RunningAsRoot()
{
    return geteuid() == 0;
}

// Runs the case's setup script with /bin/sh in the scratch directory; answers its status.
int RunSetup(const fs::path& script, const fs::path& workDir)
{
    std::string shell = "/bin/sh";
    std::string path = script.string();
    char* argv[] = {shell.data(), path.data(), nullptr};
    pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (chdir(workDir.c_str()) == 0)
            execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildFail(const char* what)
{
    const char* reason = std::strerror(errno);
    (void)!write(STDERR_FILENO, what, std::strlen(what));
    (void)!write(STDERR_FILENO, ": ", 2);
    (void)!write(STDERR_FILENO, reason, std::strlen(reason));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(127);
}

// In the child between fork and exec: the standard handles, a clean signal state, the
// limits, then the program.
[[noreturn]] void StartChild(const fs::path& workDir, bool removeWorkDir,
                             const std::string& stdoutPath, const std::string& stderrPath,
                             const std::vector<Limit>& limits, std::vector<char*>& argv)
{
    int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0)
        _exit(126);
    int in = open("/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, STDIN_FILENO) < 0)
        ChildFail("stdin from /dev/null");
    int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0)
        ChildFail("stdout");
    // The program must see only the three standard handles, so that a file limit counts
    // exactly its own files.
    close_range(3, ~0U, 0);
    if (chdir(workDir.c_str()) != 0)
        ChildFail("chdir to the scratch directory");
    if (removeWorkDir && rmdir(workDir.c_str()) != 0)
        ChildFail("remove the working directory");
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const Limit& limit : limits) {
        rlimit value{limit.Value, limit.Value};
        if (setrlimit(limit.Resource, &value) != 0)
            ChildFail("setrlimit");
    }
    execv(argv[0], argv.data());
    ChildFail("exec");
    _exit(127);
}

Outcome RunProgram(const fs::path& workDir, const std::vector<std::string>& arguments,
                   const std::string& stdoutPath, const std::string& stderrPath,
                   const std::vector<Limit>& limits, bool asNobody, bool removeWorkDir)
{
    std::vector<std::string> words;
    if (asNobody)
        words = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    words.push_back(Settings.Program.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    Outcome outcome;
    pid_t child = fork();
    if (child < 0)
        return outcome;
    if (child == 0)
        StartChild(workDir, removeWorkDir, stdoutPath, stderrPath, limits, argv);
    outcome.Started = true;

    auto deadline = std::chrono::steady_clock::now() + RunTimeLimit;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            return outcome;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            outcome.TimedOut = true;
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    outcome.Signalled = WIFSIGNALED(status);
    outcome.Status = outcome.Signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    return outcome;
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
    std::vector<Limit> limits;
    std::string problem;
    ASSERT_TRUE(ParseLimits(ReadBytes(dir / "limits").value_or(""), limits, problem)) << problem;
    std::string stdoutKind = SplitLines(ReadBytes(dir / "stdout").value_or("file")).at(0);
    ASSERT_TRUE(stdoutKind == "file" || stdoutKind == "full")
        << "stdout must hold file or full, not " << stdoutKind;
    std::string workDirKind = SplitLines(ReadBytes(dir / "workdir").value_or("kept")).at(0);
    ASSERT_TRUE(workDirKind == "kept" || workDirKind == "removed")
        << "workdir must hold kept or removed, not " << workDirKind;
    bool asUser = fs::exists(dir / "user");
    bool asNobody = asUser && RunningAsRoot();

    // The scratch holds the program's working directory and, beside it, the captured output.
    std::string pattern = (Settings.ScratchBase / "lensmith-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a scratch directory in "
                                                << Settings.ScratchBase;
    fs::path scratch = pattern;
    fs::path workDir = scratch / "run";
    fs::create_directory(workDir);
    if (fs::is_directory(dir / "in"))
        fs::copy(dir / "in", workDir, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    if (asNobody) {
        fs::permissions(scratch, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::permissions(workDir, fs::perms::all);
    }
    if (fs::exists(dir / "setup")) {
        ASSERT_EQ(RunSetup(fs::absolute(dir / "setup"), workDir), 0)
            << "the setup script failed; scratch kept in " << scratch;
    }

    std::string stdoutPath = stdoutKind == "full" ? "/dev/full" : (scratch / "stdout").string();
    std::string stderrPath = (scratch / "stderr").string();
    Outcome outcome = RunProgram(workDir, SplitLines(*cmd), stdoutPath, stderrPath, limits, asNobody,
                                 workDirKind == "removed");
    ASSERT_TRUE(outcome.Started) << "cannot start the program";
    ASSERT_FALSE(outcome.TimedOut) << "the program ran longer than the time limit and was killed";

    std::string stderrBytes = ReadBytes(stderrPath).value_or("");
    std::string stdoutBytes = stdoutKind == "full" ? "" : ReadBytes(stdoutPath).value_or("");
    EXPECT_FALSE(outcome.Signalled) << "the program was ended by signal " << outcome.Status;
    if (!outcome.Signalled) {
        EXPECT_EQ(outcome.Status, expectedStatus) << "exit status";
    }
    CheckBytes("console", *console, stdoutBytes);
    EXPECT_EQ(stderrBytes, "") << "the program wrote to its error stream";
    CheckOutFiles(dir / "out", workDir);
    CheckAbsent(ReadBytes(dir / "absent").value_or(""), workDir);

    if (HasFailure()) {
        std::cout << "  case " << dir.string() << "\n  scratch kept in " << scratch.string() << "\n";
    } else {
        std::error_code error;
        fs::remove_all(scratch, error);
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
    if (program.empty()) {
        std::cerr << "e2e_driver: name the program with --program=PATH or LENSMITH_E2E_PROGRAM\n";
        return 2;
    }
    Settings.Program = fs::absolute(program);
    Settings.Cases = fs::absolute(cases.empty() ? LENSMITH_E2E_CASES_DIR : cases);
    Settings.ScratchBase = scratch.empty() ? fs::temp_directory_path() : fs::absolute(scratch);
    if (DiscoverCases().empty()) {
        std::cerr << "e2e_driver: no case directories under " << Settings.Cases << "\n";
        return 2;
    }
    // The cases are discovered while GoogleTest starts, so the settings come first.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

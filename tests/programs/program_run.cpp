// Running a program with fork and exec, its standard output read through a pipe.
#include "program_run.h"

#include "lensmith_version.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Call it straight after the failed call, before anything else can change errno.
[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::to_string(errno));
}

// In the child: only async-signal-safe calls until exec.
[[noreturn]] void StartChild(const std::string& program, std::vector<char*>& argv,
                             const std::string& directory, int output)
{
    // Exit statuses 126 and 127 tell a failed setup from a failed exec. _exit leaves the exit
    // handlers and stdio buffers copied from the parent alone.
    if (chdir(directory.c_str()) != 0 || dup2(output, STDOUT_FILENO) < 0)
        _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
}

} // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& directory)
{
    // The words, pointers and directory text are built before fork, because allocating memory in
    // the child is not async-signal-safe. argv points into words, which must not change after
    // this.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string where = directory.string();

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        Fail("pipe");
    pid_t child = fork();
    if (child < 0)
        Fail("fork");
    if (child == 0) {
        close(pipeEnds[0]);
        StartChild(program, argv, where, pipeEnds[1]);
    }
    // While the parent held this write end open, read would never report the end of the output.
    close(pipeEnds[1]);

    ProgramResult result;
    char buffer[65536];
    while (true) {
        ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        result.Console.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);

    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit.
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            Fail("waitpid");
    // Exit statuses end at 255, so a signal cannot be mistaken for one: signal 9 gives 1009.
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    return result;
}

ScratchDirectory::ScratchDirectory()
{
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "lensmith-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        Fail("mkdtemp");
    Path = pattern;
}

ScratchDirectory::~ScratchDirectory()
{
    // The error_code overload reports failure without throwing, as an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a failed open or write before a child reads the file.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return MissingFile;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string BannerLines()
{
    return std::string("Lensmith v. ") + LensmithVersion + " for ReMaic\r\n" +
           "by the Lensmith authors\r\n\r\n";
}

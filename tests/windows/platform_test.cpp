// The Windows platform layer where wine cannot make the event itself: the lock of the CAM
// file between two handles, the stop requests of the console events through the test hook
// that raises them, a request cutting short a read that waits, and names beyond the ANSI
// code page. Built for Windows and run under wine.
#include "app/lensmith_run.h"
#include "platform/console.h"
#include "platform/faults.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/windows/wide_text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh directory under the system's temporary one, removed afterwards.
struct Scratch {
    fs::path Path;
    // Must be called inside a running test, whose name becomes part of the path. A parameterised
    // name such as EndTheRunInOrder/CtrlC holds a slash and adds a level, hence
    // create_directories. Leftovers of an earlier process with the same id are removed first.
    Scratch()
    {
        Path = fs::temp_directory_path() /
               ("lensmith-windows-" + std::to_string(GetCurrentProcessId()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~Scratch()
    {
        // The overload with an error code does not throw for a directory that cannot be removed,
        // which in a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    // Gives UTF-8, the form the platform functions take, by way of the wide path, so that no
    // character is lost to the ANSI code page.
    std::string operator/(const std::string& name) const
    {
        return Utf8FromWide(Path.wstring()) + "\\" + name;
    }
};

// Opens by the wide name and in binary mode, so "\r\n" stays two bytes. The stream is a temporary
// that closes at the end of the statement, so the bytes are in the file on return.
void WriteBytes(const std::string& name, const std::string& bytes)
{
    std::ofstream(fs::path(WideFromUtf8(name)), std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as "", just like an empty one.
std::string ReadBytes(const std::string& name)
{
    std::ifstream in(fs::path(WideFromUtf8(name)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CamFileLock, KeepsASecondCreationOffUntilTheFileIsClosed)
{
    Scratch scratch;
    std::string cam = scratch / "out.cam";
    PlatformFile first;
    ASSERT_EQ(CreateEmpty(cam, first), 0);
    std::size_t written = 0;
    // Gives the file content, so that a second creation that emptied it before noticing the lock
    // would be seen.
    ASSERT_EQ(WriteAll(first, "0 eyes\r\n", 8, written), 0);

    PlatformFile second;
    EXPECT_EQ(CreateEmpty(cam, second), CodeFileLocked);
    EXPECT_EQ(second.Handle, -1);
    ASSERT_EQ(CloseFile(first), 0);
    EXPECT_EQ(ReadBytes(cam), "0 eyes\r\n") << "the locked file was changed";

    ASSERT_EQ(CreateEmpty(cam, second), 0);
    EXPECT_EQ(ReadBytes(cam), "") << "a file no other run holds is emptied";
    EXPECT_EQ(CloseFile(second), 0);
}

// Two runs may both write to NUL at once, so opening a device a second time must succeed where a
// file would be refused.
TEST(CamFileLock, LeavesDevicesUnlocked)
{
    PlatformFile first, second;
    ASSERT_EQ(CreateEmpty("NUL", first), 0);
    EXPECT_EQ(CreateEmpty("NUL", second), 0);
    CloseFile(first);
    CloseFile(second);
}

// A demo of a few blocks inside one box: every block asks whether to stop.
std::string Demo()
{
    std::string ls;
    // The position (5, 5, 5) lies inside the box from (0, 0, 0) to (10, 10, 10) that the test
    // below writes to its area file.
    for (int block = 1; block <= 5; ++block)
        ls += "block {\r\n time " + std::to_string(block) + ".000000;\r\n updateentity {\r\n"
              "  entity 1;\r\n  origin_x 5.000000;\r\n  origin_y 5.000000;\r\n"
              "  origin_z 5.000000;\r\n }\r\n}\r\n";
    return ls;
}

// One console event and how the run must end for it. The status follows the request and not the
// event: 128 + 2 = 130 for SIGINT, 128 + 1 = 129 for SIGHUP and 128 + 15 = 143 for SIGTERM.
struct StopCase {
    const char* Name;
    int Signal;       // the hook's signal, standing for a console event
    int Status;       // 128 + the request's number
    const char* Line; // the console's last line
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StopCase. Without it a case would be printed as raw bytes, pointers included.
void PrintTo(const StopCase& c, std::ostream* out)
{
    *out << c.Name;
}

class StopRequests : public testing::TestWithParam<StopCase> {};

// Runs the whole program on a small demo, raises the request from within at a stop check, and then
// looks at the status, the last console line and the CAM file.
TEST_P(StopRequests, EndTheRunInOrder)
{
    const StopCase& c = GetParam();
    Scratch scratch;
    WriteBytes(scratch / "demo.ls", Demo());
    WriteBytes(scratch / "level.zdf", "P (1,2,3)\r\nC (0,0,0) (10,10,10)\r\n");
    // A share mode of 0 keeps everyone else from opening this file while the handle is open, so it
    // can be read back only after CloseHandle.
    HANDLE console = CreateFileW(WideFromUtf8(scratch / "console").c_str(), GENERIC_WRITE, 0,
                                 nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    RedirectConsole(reinterpret_cast<std::intptr_t>(console));
    // The request is global to the process: it is cleared here so that an old one does not stop
    // the run early, and again after the run for the tests that follow.
    StopRequest = 0;
    PlatformFault fault;
    fault.Operation = PlatformOperation::StopCheck;
    // The request comes at the third stop check, when the run is already under way.
    fault.Nth = 3;
    fault.Signal = c.Signal;
    ArmFault(fault);
    std::vector<std::string> arguments{scratch / "demo.ls", scratch / "out.cam",
                                       scratch / "level.zdf"};
    int status = RunLensmith(arguments);
    DisarmFaults();
    // The console is turned away from the handle before the handle is closed, so that no later
    // line goes to a closed one.
    RedirectConsole(-1);
    CloseHandle(console);
    StopRequest = 0;

    EXPECT_EQ(status, c.Status);
    std::string lines = ReadBytes(scratch / "console");
    std::string last = std::string(c.Line) + "\r\n";
    // Guards the subtraction below: the sizes are unsigned, so console text shorter than the
    // expected line would wrap to a huge offset.
    ASSERT_GE(lines.size(), last.size());
    EXPECT_EQ(lines.substr(lines.size() - last.size()), last) << lines;
    std::string cam = ReadBytes(scratch / "out.cam");
    // The point P (1,2,3) of the area file must have reached the CAM file although the run was
    // stopped, and the file must end with a whole line.
    EXPECT_NE(cam.find("stay 1.00000 2.00000 3.00000\r\n"), std::string::npos) << cam;
    EXPECT_EQ(cam.substr(cam.size() - 2), "\r\n");
}

// Ctrl+Break has its own signal but ends the run just as Ctrl+C does, with 130 and SIGINT.
INSTANTIATE_TEST_SUITE_P(ConsoleEvents, StopRequests,
                         testing::Values(
                             StopCase{"CtrlC", StopInterrupt, 130, "Stopped by SIGINT."},
                             StopCase{"CtrlBreak", SIGBREAK, 130, "Stopped by SIGINT."},
                             StopCase{"WindowClosed", StopHangUp, 129, "Stopped by SIGHUP."},
                             StopCase{"SessionEnds", StopTerminate, 143, "Stopped by SIGTERM."}),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             // Becomes the end of the test's name, where GoogleTest takes only
                             // letters, digits and underscores.
                             return std::string(info.param.Name);
                         });

// A read that waits on a pipe returns when a request comes, as it does for a signal elsewhere.
TEST(StopRequest, CutsShortAReadThatWaits)
{
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    // Nothing is written to the pipe, so the read below has to wait.
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    PrepareProcess();
    StopRequest = 0;
    std::atomic<bool> returned{false};
    std::thread requester([writeEnd, &returned] {
        // Gives the main thread time to enter the read, so that the request meets a read that is
        // already waiting.
        Sleep(200);
        RaiseStopRequest(StopInterrupt);
        // Should the read not return, data ends the wait and the test fails.
        for (int waited = 0; waited < 3000 && !returned; waited += 10)
            Sleep(10);
        DWORD count = 0;
        if (!returned)
            WriteFile(writeEnd, "x", 1, &count, nullptr);
    });
    // Only lends the handle to the platform layer; the test closes both ends itself.
    PlatformFile pipe{reinterpret_cast<std::intptr_t>(readEnd)};
    char buffer[16];
    std::size_t got = 0;
    int code = ReadSome(pipe, buffer, sizeof buffer, got);
    // Set before the join, so that the other thread leaves its loop within about 10 ms and writes
    // no byte; otherwise the join would take some three seconds.
    returned = true;
    requester.join();
    StopRequest = 0;
    EXPECT_EQ(code, CodeStopped);
    EXPECT_EQ(got, 0u);
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
}

// Every name Windows can hold comes back from UTF-8 as it was, a lone surrogate too.
TEST(WideText, EveryNameComesBackUnchanged)
{
    const std::wstring names[] = {
        L"plain.cam",
        L"d\u00e9mo \u20ac \u0436.ls",
        L"\U0001F600 level.zdf",
        std::wstring(L"lone ") + static_cast<wchar_t>(0xD800) + L" high",
        std::wstring(L"lone ") + static_cast<wchar_t>(0xDC00) + L" low",
        std::wstring(1, static_cast<wchar_t>(0xDBFF)),
    };
    for (const std::wstring& name : names)
        EXPECT_EQ(WideFromUtf8(Utf8FromWide(name)), name);
    // In UTF-16 this character is a pair of surrogates; the pair must become one four-byte
    // sequence, not two of three bytes.
    EXPECT_EQ(Utf8FromWide(L"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8FromWide(L"\u00e9\u20ac"), "\xC3\xA9\xE2\x82\xAC");
}

TEST(WideText, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    // The literal is split because "b" is a hexadecimal digit and would be read as part of the
    // \xFF escape.
    EXPECT_EQ(WideFromUtf8("a\xFF" "b"), L"a\uFFFDb");
    // Each bad byte gives a replacement character of its own. C0 AF would decode to 2F, the slash,
    // which has a one-byte form.
    EXPECT_EQ(WideFromUtf8("\xC0\xAF"), L"\uFFFD\uFFFD") << "an overlong form";
    EXPECT_EQ(WideFromUtf8("\xE2\x82"), L"\uFFFD\uFFFD") << "a sequence cut short";
    // These four bytes would decode to U+110000, one past the last code point.
    EXPECT_EQ(WideFromUtf8("\xF4\x90\x80\x80"), L"\uFFFD\uFFFD\uFFFD\uFFFD") << "beyond U+10FFFF";
}

TEST(Files, NamesBeyondTheAnsiCodePageWork)
{
    Scratch scratch;
    std::string name = scratch / "d\xC3\xA9mo \xE2\x82\xAC \xD0\xB6 \xF0\x9F\x98\x80.cam";
    PlatformFile file;
    ASSERT_EQ(CreateEmpty(name, file), 0);
    std::size_t written = 0;
    ASSERT_EQ(WriteAll(file, "0 eyes\r\n", 8, written), 0);
    ASSERT_EQ(CloseFile(file), 0);
    EXPECT_TRUE(IsReadableFile(name));
    // Asks the standard library by the wide name: had the layer garbled the name the same way on
    // creating and on reading, IsReadableFile alone would not notice.
    EXPECT_TRUE(fs::exists(fs::path(WideFromUtf8(name))));
    EXPECT_EQ(ReadBytes(name), "0 eyes\r\n");

    // The other direction: the file is made by the standard library and then has to be found by
    // the platform layer.
    std::string input = scratch / "\xF0\x9F\x98\x80 \xD0\xB6.zdf";
    WriteBytes(input, "P (1,2,3)\r\n");
    ASSERT_EQ(OpenForReading(input, file), 0);
    char buffer[32];
    std::size_t got = 0;
    ASSERT_EQ(ReadSome(file, buffer, sizeof buffer, got), 0);
    EXPECT_EQ(std::string(buffer, got), "P (1,2,3)\r\n");
    EXPECT_EQ(CloseFile(file), 0);
}

} // namespace

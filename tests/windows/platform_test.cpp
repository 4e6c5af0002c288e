// The Windows platform layer where the end-to-end cases cannot reach it: names beyond the
// ANSI code page, and the UTF-8 form of every name. Built for Windows and run under wine.
#include "platform/files.h"
#include "platform/windows/wide_text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// A fresh directory under the system's temporary one, removed afterwards.
struct Scratch {
    fs::path Path;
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
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
    std::string operator/(const std::string& name) const
    {
        return Utf8FromWide(Path.wstring()) + "\\" + name;
    }
};

void WriteBytes(const std::string& name, const std::string& bytes)
{
    std::ofstream(fs::path(WideFromUtf8(name)), std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& name)
{
    std::ifstream in(fs::path(WideFromUtf8(name)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    EXPECT_EQ(Utf8FromWide(L"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8FromWide(L"\u00e9\u20ac"), "\xC3\xA9\xE2\x82\xAC");
}

TEST(WideText, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    EXPECT_EQ(WideFromUtf8("a\xFF" "b"), L"a\uFFFDb");
    EXPECT_EQ(WideFromUtf8("\xC0\xAF"), L"\uFFFD\uFFFD") << "an overlong form";
    EXPECT_EQ(WideFromUtf8("\xE2\x82"), L"\uFFFD\uFFFD") << "a sequence cut short";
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
    EXPECT_TRUE(fs::exists(fs::path(WideFromUtf8(name))));
    EXPECT_EQ(ReadBytes(name), "0 eyes\r\n");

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

// What a console line shows of the bytes it repeats: control characters, C0 and C1, as "?",
// everything else as it came.
#include "platform/console.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Sends the console to a scratch file, writes one line and reads the file back. The result is
// built before the ScratchDir goes out of scope.
std::string ConsoleOf(const std::string& text)
{
    ScratchDir scratch;
    std::string name = scratch / "console";
    int handle = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RedirectConsole(handle);
    int code = WriteConsoleText(text);
    // The console is turned away from the file before the handle closes, so that later output does
    // not go to a closed descriptor.
    RedirectConsole(-1);
    close(handle);
    EXPECT_EQ(code, 0);
    // A file that cannot be read gives a text that no case expects, so the comparison fails.
    return ReadFile(name).value_or("<none>");
}

struct ConsoleCase {
    const char* Name;
    std::string Text;
    std::string Shown;
};

TEST(ConsoleText, ControlsAreShownAsQuestionMarksAndEverythingElseAsItCame)
{
    // Bytes that form no valid character are judged one by one: 80 to 9F become ?, the rest stay,
    // so E0 82 9B gives E0 and two marks. The split literals keep 31 out of the hex escape before
    // it.
    const ConsoleCase cases[] = {
        {"U+0080", "a\xC2\x80z", "a?z"},
        {"U+009B, the one-byte CSI", "a\xC2\x9B" "31mz", "a?31mz"},
        {"U+009F", "a\xC2\x9Fz", "a?z"},
        {"a lone byte 9B", "a\x9B" "31mz", "a?31mz"},
        {"each byte 80 to 9F alone", "\x80\x85\x8F\x90\x9F", "?????"},
        {"a byte 80 inside a valid character", "\xE2\x80\x99 \xE2\x82\xAC", "\xE2\x80\x99 \xE2\x82\xAC"},
        {"a valid character cut short", "\xE2\x82", "\xE2?"},
        {"an overlong form of U+009B", "\xE0\x82\x9B", "\xE0??"},
        {"an overlong form of a slash", "\xC0\xAF", "\xC0\xAF"},
        {"an overlong form of NUL", "\xC0\x80", "\xC0?"},
        {"a surrogate", "\xED\xA0\x80", "\xED\xA0?"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4???"},
        {"C0 controls and DEL", "a\x1B[2Jb\x07\x7F\tc", "a?[2Jb??\tc"},
        {"U+00A0 and U+00FF", "\xC2\xA0\xC3\xBF", "\xC2\xA0\xC3\xBF"},
        {"characters of four bytes, and U+FFFD", "\xF0\x9F\x8E\xA5 \xF4\x8F\xBF\xBF \xEF\xBF\xBD", "\xF0\x9F\x8E\xA5 \xF4\x8F\xBF\xBF \xEF\xBF\xBD"},
        {"Latin-1 bytes A0 to FF", "caf\xE9 \xA0\xB5\xFF", "caf\xE9 \xA0\xB5\xFF"},
        {"a Latin-1 lead byte before a C1 byte", "\xE9\x9B", "\xE9?"},
    };
    for (const ConsoleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ConsoleOf("Name " + c.Text + "."), "Name " + c.Shown + ".\r\n");
    }
}

TEST(ConsoleText, EveryLatin1ByteAboveTheC1ControlsIsKept)
{
    std::string bytes;
    // The counter is an int, since an unsigned byte could not go past 0xFF to end the loop.
    for (int byte = 0xA0; byte <= 0xFF; ++byte)
        bytes += static_cast<char>(byte);
    // No two of them in a row make a valid character: each lead byte is followed by a byte
    // that continues none.
    EXPECT_EQ(ConsoleOf(bytes), bytes + "\r\n");
}

TEST(ConsoleText, ALongLineIsCutBetweenCharactersNotInsideOne)
{
    std::string line;
    while (line.size() < 20000)
        line += "\xE2\x82\xAC\xC2\x9B";
    std::string shown;
    // Each unit of 5 bytes shows as 4: 20000 bytes make 4000 units and 16000 bytes shown. A
    // character cut after E2 would leave 82 on its own and show a ? for it.
    while (shown.size() < line.size() / 5 * 4)
        shown += "\xE2\x82\xAC?";
    EXPECT_EQ(ConsoleOf(line), shown + "\r\n");
}

} // namespace

// The text operations.
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>

TEST(Text, SubTextClampsItsIndexAndCount)
{
    EXPECT_EQ(SubText("abcdef", 0, 2), "ab");
    EXPECT_EQ(SubText("abcdef", 7, 2), "");
    EXPECT_EQ(SubText("abcdef", 2, -1), "");
    EXPECT_EQ(SubText("abcdef", 4, 10), "def");
}

TEST(Text, SubTextFollowsTheClampingRule)
{
    const struct {
        const char* Text;
        long Index;
        long Count;
        const char* Part;
    } cases[] = {
        {"abcdef", 1, 6, "abcdef"},
        {"abcdef", 3, 2, "cd"},
        {"abcdef", 6, 1, "f"},
        {"abcdef", -5, 2, "ab"},
        {"abcdef", 1, 0, ""},
        {"abcdef", 1, -7, ""},
        {"abcdef", 6, 100, "f"},
        {"abcdef", 100, 1, ""},
        {"", 1, 1, ""},
        {"", 0, 0, ""},
        // The text behind a separator at p, asked for with one more character than remain.
        {"key=value", 5, 9 - 4 + 1, "value"},
        {"key=", 5, 4 - 4 + 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Text << " " << c.Index << " " << c.Count);
        EXPECT_EQ(SubText(c.Text, c.Index, c.Count), c.Part);
    }
}

TEST(Text, FindTextGivesTheFirstPositionOrZero)
{
    const std::string nulB("\0b", 2);
    const std::string aNulB("a\0b", 3);
    const struct {
        std::string Needle;
        std::string Haystack;
        std::size_t Position;
    } cases[] = {
        {"a", "abc", 1},       {"c", "abc", 3},   {"bc", "abcbc", 2},   {"abc", "abc", 1},
        {"abcd", "abc", 0},    {"x", "abc", 0},   {"B", "abc", 0},      {"", "abc", 0},
        {"", "", 0},           {"a", "", 0},      {"aab", "aaab", 2},   {nulB, aNulB, 2},
        {"b", aNulB, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.Needle << "\" in \"" << c.Haystack << "\"");
        EXPECT_EQ(FindText(c.Needle, c.Haystack), c.Position);
    }
}

TEST(Text, JoinTextCutsTo255Characters)
{
    const std::string a250(250, 'a');
    const std::string a255(255, 'a');
    const std::string b300(300, 'b');
    EXPECT_EQ(JoinText("ab", "cd"), "abcd");
    EXPECT_EQ(JoinText("", ""), "");
    EXPECT_EQ(JoinText(a250, "0123456789"), a250 + "01234");
    EXPECT_EQ(JoinText(a250, "01234"), a250 + "01234");
    EXPECT_EQ(JoinText(a255, "x"), a255);
    EXPECT_EQ(JoinText("", b300), b300.substr(0, 255));
    EXPECT_EQ(JoinText(b300, "x"), b300.substr(0, 255));
}

TEST(Text, UpperLetterChangesOnlyLowerCaseLetters)
{
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        char c = static_cast<char>(code);
        char expected = code >= 'a' && code <= 'z' ? static_cast<char>(code - 32) : c;
        EXPECT_EQ(UpperLetter(c), expected);
    }
}

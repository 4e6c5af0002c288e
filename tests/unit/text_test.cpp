// The text operations: joining within the length limit and the letter case.
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>

// Joining is tried below, at and above the limit, and the case change on every char value.
TEST(Text, JoinTextCutsTo255Characters)
{
    const std::string a250(250, 'a');
    const std::string a255(255, 'a');
    const std::string b300(300, 'b');
    EXPECT_EQ(JoinText("ab", "cd"), "abcd");
    EXPECT_EQ(JoinText("", ""), "");
    // 250 letters leave five places, so "56789" is dropped.
    EXPECT_EQ(JoinText(a250, "0123456789"), a250 + "01234");
    EXPECT_EQ(JoinText(a250, "01234"), a250 + "01234");
    EXPECT_EQ(JoinText(a255, "x"), a255);
    EXPECT_EQ(JoinText("", b300), b300.substr(0, 255));
    // The first text alone can be too long, and is cut as well.
    EXPECT_EQ(JoinText(b300, "x"), b300.substr(0, 255));
}

TEST(Text, UpperLetterChangesOnlyLowerCaseLetters)
{
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        char c = static_cast<char>(code);
        // In ASCII a capital lies 32 below its small letter: 'a' is 97, 'A' is 65.
        char expected = code >= 'a' && code <= 'z' ? static_cast<char>(code - 32) : c;
        EXPECT_EQ(UpperLetter(c), expected);
    }
}

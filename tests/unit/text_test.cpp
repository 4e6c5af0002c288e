// The text operations.
#include "text/text.h"

#include <gtest/gtest.h>

TEST(Text, SubTextClampsItsIndexAndCount)
{
    EXPECT_EQ(SubText("abcdef", 0, 2), "ab");
    EXPECT_EQ(SubText("abcdef", 7, 2), "");
    EXPECT_EQ(SubText("abcdef", 2, -1), "");
    EXPECT_EQ(SubText("abcdef", 4, 10), "def");
}

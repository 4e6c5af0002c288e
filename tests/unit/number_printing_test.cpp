// The number-printing rule: fixed point, half away from zero on the exact value of the double,
// 11 significant digits at most; and plain whole numbers.
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PrintCase {
    double Value;
    int Decimals;
    const char* Text;
};

// Values are hexadecimal doubles where the decimal text names no double exactly; the comment
// gives the decimal the double was taken from.
const PrintCase PrintCases[] = {
    {0, 5, "0.00000"},
    {0, 0, "0"},
    {-0.0, 5, "0.00000"},
    {-0.0, 0, "0"},
    {1, 2, "1.00"},
    {62.5, 8, "62.50000000"},
    {12.5, 8, "12.50000000"},
    {65535, 0, "65535"},
    {9457864, 5, "9457864.00000"},
    // Half away from zero on the exact value: ties of binary fractions round up.
    {0.125, 2, "0.13"},
    {-0.125, 2, "-0.13"},
    {0x1p-6, 5, "0.01563"},
    {0.25, 1, "0.3"},
    {-0.25, 1, "-0.3"},
    {1.25, 1, "1.3"},
    {0.5, 0, "1"},
    {-0.5, 0, "-1"},
    {1.5, 0, "2"},
    {2.5, 0, "3"},
    {99.5, 0, "100"},
    {9.5, 0, "10"},
    {0x1.999999999999ap-2, 0, "0"},  // 0.4
    {-0x1.999999999999ap-2, 0, "-0"}, // -0.4
    // The double lies below or above the decimal it was written as.
    {0x1.5666666666666p+1, 2, "2.67"}, // 2.675
    {0x1.0147ae147ae14p+0, 2, "1.00"}, // 1.005
    {0x1.47ae147ae147bp-8, 2, "0.01"}, // 0.005
    {0x1.47ae147ac521fp-8, 2, "0.00"}, // 0.0049999999999
    {0x1.999999999999ap-5, 1, "0.1"},  // 0.05
    {0x1.3333333333333p-3, 1, "0.1"},  // 0.15
    {0x1.599999999999ap+0, 1, "1.4"},  // 1.35
    {0x1.4f8b588e368f1p-17, 5, "0.00001"}, // 0.00001
    {0x1.f75104d551d69p-17, 5, "0.00002"}, // 0.000015
    // A negative value keeps its sign when every printed digit is zero.
    {-0x1.0624dd2f1a9fcp-10, 2, "-0.00"}, // -0.001
    // Up to 11 decimals.
    {0x1.5555555555555p-2, 11, "0.33333333333"}, // 1/3
    {0x1.5555555555555p-1, 11, "0.66666666667"}, // 2/3
    {0x1.999999999999ap-4, 11, "0.10000000000"}, // 0.1
    {0x1.fffffffffffa6p-1, 11, "1.00000000000"}, // 0.99999999999999
    {0x1p-37, 11, "0.00000000001"},
    {0x1p-38, 11, "0.00000000000"},
    // At most 11 significant digits; the places beyond them print as 0.
    {0x1.34a4584fcd47cp+10, 8, "1234.56789010"},  // 1234.56789012
    {0x1.3c0ca428c59ddp+0, 11, "1.23456789010"},  // 1.23456789012345
    {0x1.20a1903f359ffp+23, 5, "9457864.12350"},  // 9457864.123456
    {0x1.6fee0e1ac0000p+33, 2, "12345678902.00"}, // 12345678901.5
    {0x1.74876e7ff6666p+36, 0, "99999999999"},    // 99999999999.4
    // Carries through every kept digit.
    {0x1.869ffffffe528p+16, 8, "100000.00000000"}, // 99999.9999999
    {0x1.2a05f1fffeb85p+33, 2, "10000000000.00"},  // 9999999999.99
    {99999999999.5, 0, "100000000000"},
    {99999999999.5, 2, "100000000000.00"},
    // 10^11 and more: whole digits past the eleventh print as 0.
    {100000000000.0, 0, "100000000000"},
    {100000000000.0, 2, "100000000000.00"},
    {123456789012.0, 0, "123456789010"},
    {123456789012.0, 5, "123456789010.00000"},
    {123456789015.0, 0, "123456789020"},
    {999999999995.0, 0, "1000000000000"},
    {1e15, 5, "1000000000000000.00000"},
    // Near the top of the range.
    {0x1.fffffffffffffp+126, 5, "170141183460000000000000000000000000000.00000"},
    {-0x1.fffffffffffffp+126, 2, "-170141183460000000000000000000000000000.00"},
    {0x1.2ced32a16a1b1p+126, 0, "100000000000000000000000000000000000000"},     // 1e38
    {0x1.2ced32a164ef9p+126, 0, "100000000000000000000000000000000000000"},     // 9.99999999996e37
    {0x1.2ced32a163a4bp+126, 0, "99999999999000000000000000000000000000"},      // 9.99999999995e37
    {0x1.7383a695a2a66p+126, 3, "123456789010000000000000000000000000000.000"}, // 1.23456789015e38
    // Near the bottom of the range.
    {0x1p-128, 11, "0.00000000000"},
    {-0x1p-128, 11, "-0.00000000000"},
    {-0x1p-128, 0, "-0"},
};

} // namespace

TEST(RealToText, FollowsTheNumberPrintingRule)
{
    for (const PrintCase& c : PrintCases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << c.Value << " with " << c.Decimals
                                        << " decimals");
        EXPECT_EQ(RealToText(c.Value, c.Decimals), c.Text);
    }
}

TEST(RealToText, GivesExactlyTheDecimalsAskedFor)
{
    const char* const texts[] = {
        "3",          "2.7",         "2.72",         "2.718",
        "2.7183",     "2.71828",     "2.718282",     "2.7182818",
        "2.71828183", "2.718281828", "2.7182818285", "2.71828182850", // 11 significant digits
    };
    for (int decimals = 0; decimals <= 11; ++decimals) {
        SCOPED_TRACE(decimals);
        EXPECT_EQ(RealToText(0x1.5bf0a8b145769p+1, decimals), texts[decimals]); // e
    }
}

TEST(WholeToText, PrintsPlainDecimalDigits)
{
    EXPECT_EQ(WholeToText(0), "0");
    EXPECT_EQ(WholeToText(7), "7");
    EXPECT_EQ(WholeToText(10), "10");
    EXPECT_EQ(WholeToText(65535), "65535");
    EXPECT_EQ(WholeToText(4294967295u), "4294967295");
}

// The Real and whole-number reading rules, the 16-bit store and ParseNumber's failure line.
#include "base/failure.h"
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

struct RealCase {
    const char* Text;
    bool Fails;
    double Value;
};

constexpr bool Reads = false;
constexpr bool Fails = true;

// Expected values are given as hexadecimal doubles where the decimal text does not name a
// double exactly, so the correctly rounded result is fixed independently of any converter.
const RealCase RealCases[] = {
    // Blanks: only character 32 is skipped, and only in front.
    {"12.5", Reads, 12.5},
    {"   12.5", Reads, 12.5},
    {"\t12.5", Fails, 0},
    {"12.5 ", Fails, 0},
    {"1 2", Fails, 0},
    {"", Fails, 0},
    {"   ", Fails, 0},
    // Signs.
    {"+12.5", Reads, 12.5},
    {"-12.5", Reads, -12.5},
    {"  -1", Reads, -1},
    {"- 1", Fails, 0},
    {"+-1", Fails, 0},
    {"--1", Fails, 0},
    {"1-", Fails, 0},
    {"-", Fails, 0},
    {"+", Fails, 0},
    // The two mantissa forms.
    {".", Reads, 0},
    {"+.", Reads, 0},
    {"-.", Reads, 0},
    {".5", Reads, 0.5},
    {"-.5", Reads, -0.5},
    {"5.", Reads, 5},
    {"0.", Reads, 0},
    {"007", Reads, 7},
    {"00.250", Reads, 0.25},
    {"..", Fails, 0},
    {"1.2.3", Fails, 0},
    {"12,5", Fails, 0},
    {"0x10", Fails, 0},
    {"$10", Fails, 0},
    {"inf", Fails, 0},
    {"-inf", Fails, 0},
    {"nan", Fails, 0},
    {"e5", Fails, 0},
    {"E5", Fails, 0},
    // Zero never carries a sign.
    {"-0", Reads, 0},
    {"-0.000", Reads, 0},
    {"-0e5", Reads, 0},
    // The exponent: a whole number, "$" hexadecimal included, from -63 to 63.
    {"1e5", Reads, 1e5},
    {"1E5", Reads, 1e5},
    {"1e+5", Reads, 1e5},
    {"1e-5", Reads, 0x1.4f8b588e368f1p-17},
    {"1e005", Reads, 1e5},
    {"1.5e1", Reads, 15},
    {"5.e1", Reads, 50},
    {".e1", Reads, 0},
    {"1e$A", Reads, 1e10},
    {"1e$a", Reads, 1e10},
    {"1e-$A", Reads, 0x1.b7cdfd9d7bdbbp-34},
    {"1e+$A", Reads, 1e10},
    {"1e", Fails, 0},
    {"1E", Fails, 0},
    {"1e+", Fails, 0},
    {"1e-", Fails, 0},
    {"1e$", Fails, 0},
    {"1e 5", Fails, 0},
    {"1e+ 5", Fails, 0},
    {"1e5 ", Fails, 0},
    {"1e5.0", Fails, 0},
    {"1e1e1", Fails, 0},
    {"1e0x5", Fails, 0},
    {"1d5", Fails, 0},
    {"1ee5", Fails, 0},
    {"1e-63", Reads, 0},
    {"1e-$3F", Reads, 0},
    {"0.00000000000000000000000001e63", Reads, 0x1.e17b84357691bp+122},
    {"0.00000000000000000000000001e$3F", Reads, 0x1.e17b84357691bp+122},
    {"1e64", Fails, 0},
    {"0e64", Fails, 0},
    {"1e-64", Fails, 0},
    {"1e$40", Fails, 0},
    {"1e-$40", Fails, 0},
    {"1e0064", Fails, 0},
    {"1e2147483648", Fails, 0},
    // The decimal scale, exponent minus decimals, from -74 to 38, whatever the digits.
    {"0e39", Fails, 0},
    {"0.0e39", Reads, 0},
    {"0.01e40", Reads, 0x1.2ced32a16a1b1p+126},
    {"0.000000000001e-63", Fails, 0},
    {"0.00000000001e-63", Reads, 0},
    {"1000000000000000000000000000.00000000000e-63", Reads, 0x1.54484932d2e72p-120},
    {"100000000000000000000000000e-63", Reads, 0x1.1039d428a8b8fp-123},
    // The top of the range: magnitudes of 2^127 or more fail, after rounding to a double.
    {"1e38", Reads, 0x1.2ced32a16a1b1p+126},
    {"-1e38", Reads, -0x1.2ced32a16a1b1p+126},
    {"10e37", Reads, 0x1.2ced32a16a1b1p+126},
    {"0.1e39", Reads, 0x1.2ced32a16a1b1p+126},
    {"100000000000000000000000000000000000000", Reads, 0x1.2ced32a16a1b1p+126},
    {"1e39", Fails, 0},
    {"2e38", Fails, 0},
    {"-2e38", Fails, 0},
    {"1.7014118346046921e38", Reads, 0x1.fffffffffffffp+126},
    {"-1.7014118346046921e38", Reads, -0x1.fffffffffffffp+126},
    {"1.7014118346046923e38", Fails, 0},
    // Just below the midpoint between the largest double under 2^127 and 2^127, and at it.
    {"170141183460469222286954337976593678335", Reads, 0x1.fffffffffffffp+126},
    {"170141183460469222286954337976593678336", Fails, 0},
    // A mantissa of 2^127 - 1 passes the digit test but its value rounds to 2^127.
    {"170141183460469231731687303715884105727", Fails, 0},
    {"170141183460469231731687303715884105728", Fails, 0},
    // The mantissa's digits are tested against 2^127 exactly, point or not.
    {"17014118346046923173168730371588410572.7", Reads, 0x1.999999999999ap+123},
    {"17014118346046923173168730371588410572.8", Fails, 0},
    {"0170141183460469231731687303715884105727e-1", Reads, 0x1.999999999999ap+123},
    {"0.0170141183460469231731687303715884105727", Reads, 0x1.16c262777579cp-6},
    {"1000000000000000000000000000000000000000e-1", Fails, 0},
    {"99999999999999999999999999999999999999999999e-10", Fails, 0},
    {"1.00000000000000000000000000000000000000", Reads, 1},  // M = 10^38
    {"1.000000000000000000000000000000000000000", Fails, 0}, // M = 10^39
    // The bottom of the range: non-zero magnitudes below 2^-128 read as 0.
    {"1e-38", Reads, 0x1.b38fb9daa78e4p-127},
    {"1e-39", Reads, 0},
    {"-1e-39", Reads, 0},
    {"2.9387358770557187e-39", Reads, 0x1p-128},
    {"-2.9387358770557187e-39", Reads, -0x1p-128},
    {"2.9387358770557185e-39", Reads, 0},
    {"-2.9387358770557185e-39", Reads, 0},
    // Correct rounding to the nearest double, ties to even.
    {"0.1", Reads, 0x1.999999999999ap-4},
    {"3.14159", Reads, 0x1.921f9f01b866ep+1},
    {"2.675", Reads, 0x1.5666666666666p+1},
    {"0.30000000000000004", Reads, 0x1.3333333333334p-2},
    {"9007199254740993", Reads, 0x1p53},
    {"9007199254740995", Reads, 0x1.0000000000002p+53},
    {"9007199254740993.00001", Reads, 0x1.0000000000001p+53},
    {"123456789012345678901234567890", Reads, 0x1.8ee90ff6c373ep+96},
    {"9457864", Reads, 9457864},
};

} // namespace

TEST(TextToReal, FollowsTheRealReadingRule)
{
    for (const RealCase& c : RealCases) {
        SCOPED_TRACE(std::string("text \"") + c.Text + "\"");
        RealReading reading = TextToReal(c.Text);
        EXPECT_EQ(reading.Failed, c.Fails);
        EXPECT_EQ(reading.Value, c.Value);
        EXPECT_EQ(std::signbit(reading.Value), std::signbit(c.Value));
    }
}

namespace {

struct WholeCase {
    const char* Text;
    bool Fails;
    std::int32_t Value;
};

const WholeCase WholeCases[] = {
    {"0", Reads, 0},
    {"123", Reads, 123},
    {"  123", Reads, 123},
    {"0007", Reads, 7},
    {"\t1", Fails, 0},
    {"123 ", Fails, 0},
    {"1 2", Fails, 0},
    {"", Fails, 0},
    {"  ", Fails, 0},
    {"+5", Reads, 5},
    {"-5", Reads, -5},
    {"-0", Reads, 0},
    {"-", Fails, 0},
    {"+", Fails, 0},
    {"- 5", Fails, 0},
    {"+-5", Fails, 0},
    {"1.0", Fails, 0},
    {"1.", Fails, 0},
    {"1e3", Fails, 0},
    {"0x10", Fails, 0},
    {"12a", Fails, 0},
    {"1$", Fails, 0},
    // The signed 32-bit range.
    {"2147483647", Reads, INT_MAX},
    {"+2147483647", Reads, INT_MAX},
    {"00000000000000000002147483647", Reads, INT_MAX},
    {"2147483648", Fails, 0},
    {"-2147483648", Reads, INT_MIN},
    {"-2147483649", Fails, 0},
    {"4294967295", Fails, 0},
    {"4294967296", Fails, 0},
    {"99999999999999999999", Fails, 0},
    // "$" and hexadecimal digits: a 32-bit pattern read as signed.
    {"$FF", Reads, 255},
    {"$ff", Reads, 255},
    {"$fF", Reads, 255},
    {"$10", Reads, 16},
    {"  $A", Reads, 10},
    {"+$10", Reads, 16},
    {"-$10", Reads, -16},
    {"$7FFFFFFF", Reads, INT_MAX},
    {"$80000000", Reads, INT_MIN},
    {"-$80000000", Reads, INT_MIN},
    {"$FFFFFFFF", Reads, -1},
    {"-$FFFFFFFF", Reads, 1},
    {"$000000000FFFFFFFF", Reads, -1},
    {"$0000000000", Reads, 0},
    {"$100000000", Fails, 0},
    {"$FFFFFFFFF", Fails, 0},
    {"$", Fails, 0},
    {"-$", Fails, 0},
    {"+$", Fails, 0},
    {"$ 1", Fails, 0},
    {"$-1", Fails, 0},
    {"$G", Fails, 0},
    {"$A ", Fails, 0},
    {"$$1", Fails, 0},
    {"$0x1", Fails, 0},
    {"$1.0", Fails, 0},
};

} // namespace

TEST(TextToWhole, FollowsTheWholeNumberReadingRule)
{
    for (const WholeCase& c : WholeCases) {
        SCOPED_TRACE(std::string("text \"") + c.Text + "\"");
        WholeReading reading = TextToWhole(c.Text);
        EXPECT_EQ(reading.Failed, c.Fails);
        EXPECT_EQ(reading.Value, c.Value);
    }
}

TEST(StoreWhole16, KeepsTheLowSixteenBitsUnsigned)
{
    const struct {
        std::int32_t Value;
        std::uint16_t Stored;
    } cases[] = {
        {0, 0},         {1, 1},         {65535, 65535}, {65536, 0},     {65537, 1},
        {-1, 65535},    {-32768, 32768}, {-65536, 0},   {INT_MAX, 65535}, {INT_MIN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(StoreWhole16(c.Value), c.Stored);
    }
}

TEST(StoreWhole16, MinusOneReadStoredAndPrintedIs65535)
{
    WholeReading reading = TextToWhole("-1");
    ASSERT_FALSE(reading.Failed);
    EXPECT_EQ(WholeToText(StoreWhole16(reading.Value)), "65535");
}

TEST(ParseNumber, ReturnsTheValueRead)
{
    EXPECT_EQ(ParseNumber("  -12.5"), -12.5);
    EXPECT_EQ(ParseNumber("."), 0);
}

namespace {

// The line that ParseNumber ends the run with, or "" when it returns.
std::string ParseNumberFailure(const std::string& text)
{
    try {
        ParseNumber(text);
    } catch (const RunEnd& end) {
        EXPECT_TRUE(end.DataError);
        EXPECT_EQ(end.Status, StatusDataError);
        return end.Line;
    }
    return "";
}

} // namespace

TEST(ParseNumber, EndsTheRunWithTheFieldAsGiven)
{
    EXPECT_EQ(ParseNumberFailure("12,5"), "Error: Number expected - 12,5");
    EXPECT_EQ(ParseNumberFailure("5 "), "Error: Number expected - 5 ");
    EXPECT_EQ(ParseNumberFailure(" \t5"), "Error: Number expected -  \t5");
    EXPECT_EQ(ParseNumberFailure(""), "Error: Number expected - ");
    EXPECT_EQ(ParseNumberFailure("1e39"), "Error: Number expected - 1e39");
}

TEST(ParseNumber, CutsTheMessageTo255Characters)
{
    std::string field;
    for (int i = 0; i < 250; ++i)
        field += static_cast<char>('a' + i % 26);
    std::string line = ParseNumberFailure(field);
    EXPECT_EQ(line, "Error: Number expected - " + field.substr(0, 237));
    EXPECT_EQ(line.size(), 7u + 255u);
}

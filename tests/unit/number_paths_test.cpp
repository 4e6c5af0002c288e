// The fast paths of the number rules against the general ones: TextToReal's exact division
// or multiplication against a correctly rounded conversion of the whole text, on random texts
// and at the edges of the fast path.
#include "base/failure.h"
#include "base/real.h"
#include "text/digit_words.h"
#include "text/fixed_point.h"
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// The value the Real reading rule gives for a text of valid grammar within the scale limits:
// the correctly rounded double, held to the Real range.
RealReading Expected(const std::string& text)
{
    double value = std::strtod(text.c_str(), nullptr);
    if (std::abs(value) >= RealRangeLimit)
        return RealReading{0, true};
    if (std::abs(value) < RealSmallest)
        value = 0;
    return RealReading{value == 0 ? 0.0 : value, false};
}

void ExpectReadsLikeStrtod(const std::string& text)
{
    RealReading expected = Expected(text);
    RealReading read = TextToReal(text);
    ASSERT_EQ(read.Failed, expected.Failed) << text;
    // Compared as bit patterns, so that a zero with a sign would show.
    ASSERT_EQ(std::signbit(read.Value), std::signbit(expected.Value)) << text;
    ASSERT_EQ(read.Value, expected.Value) << text;
}

} // namespace

TEST(NumberPaths, RandomTextsReadAsTheirCorrectlyRoundedValue)
{
    std::mt19937_64 random(20240611);
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        if (random() % 4 == 0)
            text += random() % 2 ? "-" : "+";
        int wholeDigits = static_cast<int>(random() % 12);
        int fractionDigits = static_cast<int>(random() % 14);
        if (random() % 8 == 0)
            fractionDigits += 10; // beyond 19 digits now and then
        for (int i = 0; i < wholeDigits; ++i)
            text += static_cast<char>('0' + random() % 10);
        if (fractionDigits > 0 || wholeDigits == 0)
            text += '.';
        for (int i = 0; i < fractionDigits; ++i)
            text += static_cast<char>('0' + random() % 10);
        if (random() % 5 == 0) {
            // Scales from -74 to 38 whatever the digits.
            int low = -74 + fractionDigits;
            int high = 38 + fractionDigits;
            if (low < -63)
                low = -63;
            if (high > 63)
                high = 63;
            int exponent = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
            text += random() % 2 ? 'e' : 'E';
            text += std::to_string(exponent);
        }
        ExpectReadsLikeStrtod(text);
    }
}

TEST(NumberPaths, EdgesOfTheExactPath)
{
    const char* texts[] = {
        "9007199254740992",       // 2^53, the largest mantissa of the exact path
        "9007199254740993",       // 2^53 + 1, which a double cannot hold
        "9007199254740993e-5",
        "18446744073709551615",   // 20 digits, beyond the gathered ones
        "1234567890123456789",    // 19 digits
        "12345678901234567891",
        "1e22", "1e23", "1e-22", "1e-23", "3.5e22", "7e-23",
        "0.1", "0.2", "0.3", "123.456789", "4503599627370497.5",
        "0.0000000000000000000000000000000000001",
        "1.7976931348623157e38", "1.7014118346046923e38", "1.7014118346046924e38",
        "0000000000000000000000000000000000000000000000000000000012.5",
        "0.000000000000000000000000000000000000000000000000000000000012",
        "2.9387358770557188e-39", "2.938735877055719e-39", "1e-39", "3e-39",
    };
    for (const char* text : texts)
        ExpectReadsLikeStrtod(text);
}

TEST(NumberPaths, NothingPastTheEndOfTheTextIsRead)
{
    // Views into longer texts: what follows the view would change the number.
    struct Case {
        const char* Whole;
        std::size_t Length;
        double Value;
    };
    const Case cases[] = {
        {"-1234567.25", 8, -1234567},    {"1234567.25", 7, 1234567},
        {"12345678.5", 8, 12345678},     {"1234.56789", 7, 1234.56},
        {"3020.9978359", 11, 3020.997835}, {"0.1234567899", 10, 0.12345678},
        {"12.345678e5", 9, 12.345678},  {"-12.345678.", 10, -12.345678},
    };
    for (const Case& c : cases) {
        RealReading read = TextToReal(std::string_view(c.Whole, c.Length));
        EXPECT_FALSE(read.Failed) << c.Whole;
        EXPECT_EQ(read.Value, c.Value) << c.Whole;
    }
}

TEST(NumberPaths, ThirtyNineDigitMantissasAreTestedAgainstTheRangeExactly)
{
    // 2^127 itself fails, as a mantissa and as a value; the whole number below it rounds up
    // to 2^127 and fails too; one below the midpoint to the next double reads.
    EXPECT_TRUE(TextToReal("170141183460469231731687303715884105728").Failed);
    EXPECT_TRUE(TextToReal("17014118346046923173168730371588410572.8e1").Failed);
    EXPECT_TRUE(TextToReal("170141183460469231731687303715884105727").Failed);
    EXPECT_FALSE(TextToReal("170141183460469220000000000000000000000").Failed);
    EXPECT_FALSE(TextToReal("1701411834604692317316873037158841057.27e-5").Failed);
    EXPECT_FALSE(TextToReal("0099999999999999999999999999999999999999e-10").Failed);
    EXPECT_TRUE(TextToReal("1000000000000000000000000000000000000000e-10").Failed);
}

namespace {

// A text of the fixed-point form now and then broken by another character, its length from
// 0 to 18, in front of it bytes that are digits, points and signs too.
std::string RandomFixedPointText(std::mt19937_64& random)
{
    const char others[] = {'-', '+', '.', ' ', 'e', 'x', ';', '/', ':', '\0'};
    std::size_t length = random() % 19;
    std::size_t point = random() % 4 == 0 ? length : random() % (length + 1);
    std::string text;
    for (std::size_t at = 0; at < length; ++at)
        text += at == point ? '.' : static_cast<char>('0' + random() % 10);
    if (length > 0 && random() % 3 == 0)
        text[0] = '-';
    if (length > 0 && random() % 6 == 0)
        text[random() % length] = others[random() % sizeof others];
    return text;
}

} // namespace

TEST(NumberPaths, FixedPointReadsAsTheGeneralRule)
{
    std::mt19937_64 random(41);
    int taken = 0;
    for (int round = 0; round < 2000000; ++round) {
        std::string text = RandomFixedPointText(random);
        // The text at the end of 16 bytes or more whose front is digits and signs as well.
        std::string bytes;
        for (std::size_t at = text.size(); at < 16 + random() % 4; ++at)
            bytes += "0123456789.-+ x"[random() % 15];
        bytes += text;
        const char* end = bytes.data() + bytes.size();
        Real portable = -1;
        bool portableTaken = ReadFixedPointPortable(end, text.size(), portable);
#ifdef LENSMITH_SSE2_FIXED_POINT
        Real vector = -1;
        ASSERT_EQ(ReadFixedPointSse2(end, text.size(), vector), portableTaken) << text;
        if (portableTaken) {
            ASSERT_EQ(std::signbit(vector), std::signbit(portable)) << text;
            ASSERT_EQ(vector, portable) << text;
        }
#endif
        // The check alone takes the same texts and keeps the bytes that give the same value.
        HeldFixedPoint held;
        ASSERT_EQ(HoldFixedPointPortable(end, text.size(), held), portableTaken) << text;
#ifdef LENSMITH_SSE2_FIXED_POINT
        HeldFixedPoint heldSse2;
        ASSERT_EQ(HoldFixedPointSse2(end, text.size(), heldSse2), portableTaken) << text;
#endif
        if (!portableTaken)
            continue;
        ASSERT_EQ(HeldValue(held), portable) << text;
        ASSERT_EQ(std::signbit(HeldValue(held)), std::signbit(portable)) << text;
#ifdef LENSMITH_SSE2_FIXED_POINT
        ASSERT_EQ(std::memcmp(heldSse2.Bytes, held.Bytes, 16), 0) << text;
        ASSERT_EQ(heldSse2.Length, held.Length) << text;
#endif
        ++taken;
        RealReading general = TextToReal(text);
        ASSERT_FALSE(general.Failed) << text;
        ASSERT_EQ(std::signbit(portable), std::signbit(general.Value)) << text;
        ASSERT_EQ(portable, general.Value) << text;
        bool readGenerally = false;
        std::string_view inPlace(end - text.size(), text.size());
        ASSERT_EQ(ParseNumberWithRoom(inPlace, bytes.size() - text.size(), readGenerally),
                  general.Value)
            << text;
        ASSERT_FALSE(readGenerally) << text;
    }
    EXPECT_GT(taken, 500000); // the form itself, not only the texts it passes on
}

TEST(NumberPaths, FixedPointPassesOnEveryOtherForm)
{
    const char* texts[] = {"", "-", "12", "-12", "1.2.3", "+1.5", " 1.5", "1.5 ", "1e5",
                           "1.5e1", "--1.5", "1-.5", "12345678901234567", "-1234567890123456",
                           "1.23456789012345678"};
    for (const char* text : texts) {
        std::string bytes = std::string(16, '0') + text;
        Real value = 0;
        EXPECT_FALSE(ReadFixedPointPortable(bytes.data() + bytes.size(), std::strlen(text), value))
            << text;
        EXPECT_FALSE(ReadFixedPoint(bytes.data() + bytes.size(), std::strlen(text), value)) << text;
        HeldFixedPoint held;
        EXPECT_FALSE(HoldFixedPoint(bytes.data() + bytes.size(), std::strlen(text), held)) << text;
    }
}

namespace {

// RealToText against the exact expansion for every number of decimals.
void ExpectPrintsExactly(double value)
{
    for (int decimals = 0; decimals <= 11; ++decimals)
        ASSERT_EQ(RealToText(value, decimals), RealToTextExactly(value, decimals))
            << "value " << std::hexfloat << value << " decimals " << decimals;
}

} // namespace

TEST(NumberPaths, PrintingMatchesTheExactExpansion)
{
    std::mt19937_64 random(99);
    for (int round = 0; round < 100000; ++round) {
        // Magnitudes from 2^-40 to 2^56, around the limits of the fast path too.
        int exponent = static_cast<int>(random() % 97) - 40;
        double value = std::ldexp(static_cast<double>(random() >> 11) / 0x1p53, exponent);
        ExpectPrintsExactly(random() % 2 ? -value : value);
    }
}

TEST(NumberPaths, PrintingMatchesAtTiesAndCarries)
{
    std::mt19937_64 random(5);
    // Exact binary ties at the rounding place (k / 2^n), carries into a new digit, times as
    // the LS reader reads them, and the edges of the range of the fast path.
    for (int round = 0; round < 20000; ++round) {
        int bits = static_cast<int>(random() % 40);
        double tie = std::ldexp(static_cast<double>(random() % 100000000), -bits);
        ExpectPrintsExactly(tie);
        ExpectPrintsExactly(-tie);
        double time = static_cast<double>(random() % 100000000000ull) / 1e5;
        ExpectPrintsExactly(time);
        ExpectPrintsExactly(std::nextafter(time, 0.0));
        ExpectPrintsExactly(std::nextafter(time, 1e300));
    }
    const double values[] = {0.0, -0.0, 0.5, -0.5, 99.5, 0.125, 1.0 / 64, 999.999999995,
                             9999999999.5, 99999999999.5, 0x1p52, std::nextafter(0x1p52, 0.0),
                             0x1p53, 1e-300, 5e-324, 0x1p-128, 1.7e38, 62.5, 1234.56789012};
    for (double value : values)
        ExpectPrintsExactly(value);
}

namespace {

// The distance step by step through the checked operations, or -1 when one of them ends the
// run.
double CheckedDistance(const Vec3& a, const Vec3& b)
{
    try {
        Real x = RealSquare(RealDifference(a.x, b.x));
        Real y = RealSquare(RealDifference(a.y, b.y));
        Real z = RealSquare(RealDifference(a.z, b.z));
        return RealRoot(RealSum(RealSum(x, y), z));
    } catch (const RunEnd&) {
        return -1;
    }
}

double DistanceOrEnd(const Vec3& a, const Vec3& b)
{
    try {
        return Distance(a, b);
    } catch (const RunEnd& end) {
        EXPECT_EQ(end.Status, 205);
        return -1;
    }
}

} // namespace

TEST(NumberPaths, DistanceMatchesTheCheckedSteps)
{
    std::mt19937_64 random(17);
    auto coordinate = [&random]() {
        // Magnitudes from 2^-140 to 2^126, zeros and repeated values now and then.
        if (random() % 8 == 0)
            return 0.0;
        int exponent = static_cast<int>(random() % 267) - 140;
        double value = std::ldexp(static_cast<double>(random() >> 11) / 0x1p53, exponent);
        return random() % 2 ? -value : value;
    };
    for (int round = 0; round < 200000; ++round) {
        Vec3 a{coordinate(), coordinate(), coordinate()};
        Vec3 b = random() % 4 == 0 ? a : Vec3{coordinate(), coordinate(), coordinate()};
        if (random() % 3 == 0)
            b.x = std::nextafter(a.x, 1.0); // differences at the edge of the tiny ones
        double expected = CheckedDistance(a, b);
        double distance = DistanceOrEnd(a, b);
        ASSERT_EQ(distance, expected) << std::hexfloat << a.x << " " << a.y << " " << a.z
                                      << " to " << b.x << " " << b.y << " " << b.z;
    }
}

TEST(NumberPaths, WholeNumbersReadTheSameByEitherPath)
{
    // Texts of up to nine digits take the short path, longer ones and those with a sign or
    // blanks the general one; both must agree with the value as a 64-bit number.
    std::mt19937_64 random(23);
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        if (random() % 4 == 0)
            text += random() % 2 ? "-" : "+";
        int digits = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < digits; ++i)
            text += static_cast<char>('0' + random() % 10);
        long long expected = std::strtoll(text.c_str(), nullptr, 10);
        bool inRange = expected >= -2147483648LL && expected <= 2147483647LL;
        WholeReading read = TextToWhole(text);
        ASSERT_EQ(read.Failed, !inRange) << text;
        if (inRange) {
            ASSERT_EQ(read.Value, expected) << text;
        }
        if (random() % 8 == 0) { // a trailing character fails on both paths
            ASSERT_TRUE(TextToWhole(text + (random() % 2 ? " " : "x")).Failed) << text;
        }
    }
}

TEST(NumberPaths, DigitWordsGiveTheirValueOnEveryPath)
{
    std::mt19937_64 random(31);
    for (int round = 0; round < 100000; ++round) {
        std::uint64_t words[2] = {};
        std::uint32_t expected[2] = {};
        for (int w = 0; w < 2; ++w) {
            // Leading zeros now and then, as the shorter runs of digits give them.
            int zeros = static_cast<int>(random() % 9);
            for (int digit = 0; digit < 8; ++digit) {
                std::uint64_t value = digit < zeros && random() % 2 ? 0 : random() % 10;
                words[w] |= value << (8 * digit);
                expected[w] = expected[w] * 10 + static_cast<std::uint32_t>(value);
            }
        }
        ASSERT_EQ(EightDigitsValue(words[0]), expected[0]);
        std::uint32_t first = 0, second = 0;
        TwoEightDigitsValuesPortable(words[0], words[1], first, second);
        ASSERT_EQ(first, expected[0]);
        ASSERT_EQ(second, expected[1]);
#ifdef LENSMITH_SSE2_DIGITS
        TwoEightDigitsValuesSse2(words[0], words[1], first, second);
        ASSERT_EQ(first, expected[0]);
        ASSERT_EQ(second, expected[1]);
#endif
    }
    std::uint32_t first = 0, second = 0;
    TwoEightDigitsValues(0x0909090909090909, 0, first, second);
    EXPECT_EQ(first, 99999999u);
    EXPECT_EQ(second, 0u);
}

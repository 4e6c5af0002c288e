// The map's number texts: the shortest form through printf, for a standard library without the
// floating-point to_chars, gives to_chars's bytes.
#include "map/model/map_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace {

std::string ByToChars(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

TEST(ShortNumberByPrintf, EqualsToCharsOnEdgesAndRandomValues)
{
    const double edges[] = {
        1, -1, 0.5, 12.5, -0.1, 256, 0.0001, 0.001, 1e-5, 123456, 1234567, 1e15, 1e16, 1e17,
        1e21, 1e22, 9007199254740993.0, 123456789012345678.0, 5e-324, 1.7976931348623157e308,
        170141183460469231731687303715884105727.0, 0.30000000000000004, 2.5e-7, 100, 1e100,
        9457864, -40.000001, 3.0517578125e-05,
    };
    for (double value : edges)
        EXPECT_EQ(ShortNumberByPrintf(value), ByToChars(value)) << ByToChars(value);
    std::mt19937_64 random(29);
    for (int i = 0; i < 200000; ++i) {
        double value = std::bit_cast<double>(random());
        if (value != value)
            continue;
        ASSERT_EQ(ShortNumberByPrintf(value), ByToChars(value)) << ByToChars(value);
    }
    // Short decimals, as area files and demos hold them.
    std::uniform_int_distribution<std::int64_t> whole(-100000000, 100000000);
    for (int i = 0; i < 200000; ++i) {
        double value = static_cast<double>(whole(random)) / 1000.0;
        ASSERT_EQ(ShortNumberByPrintf(value), ByToChars(value)) << ByToChars(value);
    }
}

} // namespace

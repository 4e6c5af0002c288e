// The lowest set bit of a 64-bit word. Where the machine's words have 32 bits, std::countr_zero
// of a 64-bit word calls a library routine; two halves are much quicker there.
#pragma once

#include <bit>
#include <cstdint>

// The number of zero bits below the lowest set bit; 64 when no bit is set.
inline unsigned LowestSetBit(std::uint64_t bits)
{
    if constexpr (sizeof(void*) >= 8) {
        return static_cast<unsigned>(std::countr_zero(bits));
    } else {
        auto low = static_cast<std::uint32_t>(bits);
        if (low != 0)
            return static_cast<unsigned>(std::countr_zero(low));
        return 32 + static_cast<unsigned>(std::countr_zero(static_cast<std::uint32_t>(bits >> 32)));
    }
}

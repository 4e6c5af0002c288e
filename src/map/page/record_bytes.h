// The numbers of the run record's binary parts, written little endian at a place already
// made (a table of a million rows is written a row at a time, not a byte at a time), and the
// zeros that bring a part to a multiple of 8 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline char* PutU32(char* at, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        *at++ = static_cast<char>(value >> shift & 0xFF);
    return at;
}

inline char* PutDouble(char* at, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    at = PutU32(at, static_cast<std::uint32_t>(bits));
    return PutU32(at, static_cast<std::uint32_t>(bits >> 32));
}

inline std::size_t Padding(std::size_t size)
{
    return (8 - size % 8) % 8;
}

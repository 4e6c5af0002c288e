// Marking the line ends in a buffer: one bit for every carriage return and every Ctrl-Z, so
// that the line reader finds the end of each line with a bit scan instead of a byte search.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr char CtrlZ = 26; // ends the readable text of a file

inline constexpr std::size_t MarkBitsPerWord = 64;

// The words that marks for size bytes take.
inline std::size_t MarkWords(std::size_t size)
{
    return (size + MarkBitsPerWord - 1) / MarkBitsPerWord;
}

// Bit i % 64 of marks[i / 64] becomes 1 when bytes[i] is a carriage return or a Ctrl-Z and 0
// otherwise, for i below size; the bits of the last word past size become 0. Reads no byte
// past size. The AVX2 version where the processor has AVX2 and the build is for x86-64, the
// SSE2 version where the build has SSE2, the portable one otherwise.
void MarkLineEnds(const char* bytes, std::size_t size, std::uint64_t* marks);

// The portable version, one byte at a time; the tests compare the two.
void MarkLineEndsPortable(const char* bytes, std::size_t size, std::uint64_t* marks);

#if defined(__SSE2__) && !defined(LENSMITH_PORTABLE)
#define LENSMITH_SSE2_LINE_ENDS 1
// Sixteen bytes at a time with SSE2.
void MarkLineEndsSse2(const char* bytes, std::size_t size, std::uint64_t* marks);
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(LENSMITH_PORTABLE)
#define LENSMITH_AVX2_LINE_ENDS 1
// Thirty-two bytes at a time with AVX2, which MarkLineEnds takes where the processor has it.
void MarkLineEndsAvx2(const char* bytes, std::size_t size, std::uint64_t* marks);
bool ProcessorHasAvx2();
#endif

// The line-end marks, portable, with SSE2 and with AVX2. All give the same bits for every
// buffer.
#include "text/line_ends.h"

#include <cstring>

#ifdef LENSMITH_SSE2_LINE_ENDS
#include <emmintrin.h>
#endif
#ifdef LENSMITH_AVX2_LINE_ENDS
#include <immintrin.h>
#endif

namespace {

constexpr char CarriageReturn = 13;

} // namespace

void MarkLineEndsPortable(const char* bytes, std::size_t size, std::uint64_t* marks)
{
    for (std::size_t word = 0; word < MarkWords(size); ++word) {
        std::size_t first = word * MarkBitsPerWord;
        std::size_t count = size - first < MarkBitsPerWord ? size - first : MarkBitsPerWord;
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < count; ++i) {
            char c = bytes[first + i];
            if (c == CarriageReturn || c == CtrlZ)
                bits |= std::uint64_t{1} << i;
        }
        marks[word] = bits;
    }
}

#ifdef LENSMITH_SSE2_LINE_ENDS

namespace {

// The marks of 64 bytes, 16 at a time; with withCtrlZ false only the carriage returns.
template <bool withCtrlZ>
inline std::uint64_t MarkWord(const char* bytes)
{
    const __m128i carriageReturn = _mm_set1_epi8(CarriageReturn);
    const __m128i ctrlZ = _mm_set1_epi8(CtrlZ);
    std::uint64_t bits = 0;
    for (int part = 0; part < 4; ++part) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        __m128i hits = _mm_cmpeq_epi8(chunk, carriageReturn);
        if constexpr (withCtrlZ)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, ctrlZ));
        auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
        bits |= static_cast<std::uint64_t>(mask) << (16 * part);
    }
    return bits;
}

template <bool withCtrlZ>
void MarkBuffer(const char* bytes, std::size_t size, std::uint64_t* marks)
{
    std::size_t whole = size / MarkBitsPerWord;
    for (std::size_t word = 0; word < whole; ++word)
        marks[word] = MarkWord<withCtrlZ>(bytes + word * MarkBitsPerWord);
    std::size_t rest = size - whole * MarkBitsPerWord;
    if (rest > 0) {
        // The last bytes through a zeroed copy, so that nothing past size is read.
        char tail[MarkBitsPerWord] = {};
        std::memcpy(tail, bytes + whole * MarkBitsPerWord, rest);
        marks[whole] = MarkWord<withCtrlZ>(tail);
    }
}

} // namespace

void MarkLineEndsSse2(const char* bytes, std::size_t size, std::uint64_t* marks)
{
#ifdef LENSMITH_ONE_PASS_LINE_ENDS
    // The build's C library searches a few bytes at a time: a second compare per chunk costs
    // less than its search.
    MarkBuffer<true>(bytes, size, marks);
#else
    // A Ctrl-Z is rare, and the C library finds one faster than a second compare per chunk.
    if (std::memchr(bytes, CtrlZ, size) == nullptr)
        MarkBuffer<false>(bytes, size, marks);
    else
        MarkBuffer<true>(bytes, size, marks);
#endif
}

#ifdef LENSMITH_AVX2_LINE_ENDS

namespace {

// For each low half-byte, the one byte of that low half that is marked: 13 (0x0D) and
// 26 (0x1A); every other entry has a low half other than its index, so it is no byte found
// at that index. A byte looks itself up by its low half (bytes from 0x80 on find 0) and is
// marked when it finds itself.
alignas(32) constexpr unsigned char MarkedByLowHalf[32] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0B, 0x1A, 0x0C, 0x0E, 0x0D, 0x0F, 0x00,
    1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0B, 0x1A, 0x0C, 0x0E, 0x0D, 0x0F, 0x00,
};

// The marks of 64 bytes, 32 at a time, carriage returns and Ctrl-Z in one pass with one
// lookup and one compare: at this width that costs less than a search for Ctrl-Z beforehand.
[[gnu::target("avx2")]] inline std::uint64_t MarkWordAvx2(const char* bytes)
{
    const __m256i table = _mm256_load_si256(reinterpret_cast<const __m256i*>(MarkedByLowHalf));
    std::uint64_t bits = 0;
    for (int part = 0; part < 2; ++part) {
        __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
        __m256i hits = _mm256_cmpeq_epi8(chunk, _mm256_shuffle_epi8(table, chunk));
        auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
        bits |= static_cast<std::uint64_t>(mask) << (32 * part);
    }
    return bits;
}

} // namespace

[[gnu::target("avx2")]] void MarkLineEndsAvx2(const char* bytes, std::size_t size,
                                              std::uint64_t* marks)
{
    std::size_t whole = size / MarkBitsPerWord;
    // Four words a round: the loop's own steps cost a fifth of the marking otherwise.
#pragma GCC unroll 4
    for (std::size_t word = 0; word < whole; ++word)
        marks[word] = MarkWordAvx2(bytes + word * MarkBitsPerWord);
    std::size_t rest = size - whole * MarkBitsPerWord;
    if (rest > 0) {
        char tail[MarkBitsPerWord] = {};
        std::memcpy(tail, bytes + whole * MarkBitsPerWord, rest);
        marks[whole] = MarkWordAvx2(tail);
    }
}

bool ProcessorHasAvx2()
{
    return __builtin_cpu_supports("avx2");
}

void MarkLineEnds(const char* bytes, std::size_t size, std::uint64_t* marks)
{
    static const bool avx2 = ProcessorHasAvx2();
    if (avx2)
        MarkLineEndsAvx2(bytes, size, marks);
    else
        MarkLineEndsSse2(bytes, size, marks);
}

#else

void MarkLineEnds(const char* bytes, std::size_t size, std::uint64_t* marks)
{
    MarkLineEndsSse2(bytes, size, marks);
}

#endif

#else

void MarkLineEnds(const char* bytes, std::size_t size, std::uint64_t* marks)
{
    MarkLineEndsPortable(bytes, size, marks);
}

#endif

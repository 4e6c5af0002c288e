// The area file as its reader reads it, row by row: where each row and each word the reader
// takes lies in the file, the values it reads, and the row a run ended on. A program that
// edits the file's bytes (the studio) finds its rows here instead of reading the file again.
#pragma once

#include "base/real.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What the reader took a row for.
enum class AreaRowKind : std::uint8_t {
    Empty,    // nothing but blanks: the comment "# empty line"
    Comment,  // #
    Stay,     // P
    Box,      // C
    Sphere,   // O
    Unknown,  // another first letter, which ends the run
    LineFeed, // a row holding a line feed, which ends the run
};

inline constexpr std::uint8_t RowCut = 1;    // the row runs past the 255 characters kept
inline constexpr std::uint8_t RowFailed = 2; // the run ended on this row
inline constexpr std::uint32_t NoValues = 0xFFFFFFFF;
inline constexpr std::size_t MaxRowSpans = 10;
inline constexpr std::size_t RowValues = 6;

// One row. Start and ContentEnd are offsets in the file; the row's line end (CR LF, a lone CR,
// a Ctrl-Z or the file's end) runs from ContentEnd to the next row's Start. Every word the
// reader takes lies in the first 255 characters, so a span is two offsets from Start, each
// 0 to 255: the first word, then for each point its word and its three numbers (the same
// span again where a missing number repeats the one before), and for a sphere its radius.
// A row with values has RowValues of them from FirstValue on: a P row its stay and view
// points (the view UNSET without one), a C row its two corners as written, an O row its
// centre and radius. A C or O row takes its stay and view points from the P row StayRow
// (counted from 1; 0: none before it, the points (0, 0, 0)).
struct AreaRow {
    std::uint32_t Start = 0;
    std::uint32_t ContentEnd = 0;
    std::uint32_t FirstValue = NoValues;
    AreaRowKind Kind = AreaRowKind::Empty;
    std::uint8_t Flags = 0;
    std::uint8_t SpanCount = 0;
    std::uint8_t Spare = 0;
    std::uint8_t Spans[MaxRowSpans][2] = {};
    std::uint32_t StayRow = 0;
};

struct AreaRows {
    std::vector<AreaRow> Rows; // row N of the file, counted from 1, is Rows[N - 1]
    std::vector<Real> Values;
    std::uint64_t End = 0;     // where the reader stopped: the last row's end
    bool Incomplete = false;   // the file reaches past 4 GiB: the rows from there are not kept
};

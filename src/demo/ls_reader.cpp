// The LS block reader. Lines are recognised by fixed columns (counted from 1 below) or by
// their whole text; every other line is ignored.
#include "demo/ls_reader.h"

#include "base/failure.h"
#include "text/fixed_point.h"
#include "text/numbers.h"
#include "text/text.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr char BlockOpening[] = "block {";
constexpr char RecordOpening[] = " updateentity {";
constexpr char RecordClosing[] = " }";
constexpr char BlockClosing[] = "}";
// The frame of the focus entity's record in the block where it fires a rocket or a grenade.
constexpr char FiringFrame[] = "107";

template <typename Word>
Word LoadWord(const char* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The first length bytes of a and b are the same, found by two loads of a word each side
// that together cover them, or by a word and the rest. A compare of a fixed length is not
// turned into such loads by every compiler (WebAssembly's calls the C library's compare,
// byte by byte), while a copy of a fixed length into a word is a plain load on all of them.
template <std::size_t length>
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b)
{
    if constexpr (length == 0) {
        return true;
    } else if constexpr (length == 1) {
        return a[0] == b[0];
    } else if constexpr (length < 4) {
        return LoadWord<std::uint16_t>(a) == LoadWord<std::uint16_t>(b) &&
               LoadWord<std::uint16_t>(a + length - 2) == LoadWord<std::uint16_t>(b + length - 2);
    } else if constexpr (length < 8) {
        return LoadWord<std::uint32_t>(a) == LoadWord<std::uint32_t>(b) &&
               LoadWord<std::uint32_t>(a + length - 4) == LoadWord<std::uint32_t>(b + length - 4);
    } else if constexpr (length <= 16) {
        return LoadWord<std::uint64_t>(a) == LoadWord<std::uint64_t>(b) &&
               LoadWord<std::uint64_t>(a + length - 8) == LoadWord<std::uint64_t>(b + length - 8);
    } else {
        return LoadWord<std::uint64_t>(a) == LoadWord<std::uint64_t>(b) &&
               SameBytes<length - 8>(a + 8, b + 8);
    }
}

// Columns first to first + text's length - 1 hold text. Tested in place: the length first,
// then the characters, in a few whole-word loads.
template <std::size_t N>
bool ColumnsHold(std::string_view line, std::size_t first, const char (&text)[N])
{
    constexpr std::size_t length = N - 1;
    return line.size() >= first - 1 + length && SameBytes<length>(line.data() + first - 1, text);
}

template <std::size_t N>
bool IsLine(std::string_view line, const char (&text)[N])
{
    return line.size() == N - 1 && SameBytes<N - 1>(line.data(), text);
}

template <std::size_t N>
bool EndsWith(std::string_view line, const char (&text)[N])
{
    constexpr std::size_t length = N - 1;
    return line.size() >= length && SameBytes<length>(line.data() + line.size() - length, text);
}

// Columns first to L - dropped (L the line's length); empty where the line is too short.
std::string_view ColumnsToEnd(std::string_view line, std::size_t first, std::size_t dropped)
{
    if (line.size() < first + dropped)
        return {};
    return std::string_view(line.data() + first - 1, line.size() - dropped - first + 1);
}

// A block part is read through a copy of the reader's place (LinePlace), which stays in
// registers: the reader's own Next is brought up to date where its general path takes over
// and where the part ends. Where the run fails within a part, nothing reads the reader again.

// The next line from the place, or through the reader's general path; false at the end of
// the readable text. Inline, as the reading of nearly every line of the file goes through it.
inline bool ReadPartLine(LineReader& ls, LinePlace& place, std::string_view& line)
{
    if (ReadWholeLineAt(place, line))
        return true;
    ls.Next = place.Next;
    bool read = ReadLineBeforeEnd(ls, line);
    place = PlaceOf(ls);
    return read;
}

// The next line of a block; the file ending here is an error.
inline std::string_view ReadBlockLine(LineReader& ls, LinePlace& place)
{
    std::string_view line;
    if (!ReadPartLine(ls, place, line))
        FailWith("Unexpected end of LS file");
    return line;
}

// The coordinates in the order of their letters x, y and z.
constexpr Real Vec3::*Axes[] = {&Vec3::x, &Vec3::y, &Vec3::z};

// Columns 3 to 10 name a coordinate: the axis 0, 1 or 2 for x, y and z, or 3 and more.
unsigned OriginAxis(std::string_view line)
{
    if (!ColumnsHold(line, 3, "origin_") || line.size() < 10)
        return 3;
    return static_cast<unsigned char>(line[9] - 'x');
}

// Columns 12 to L - 1 hold an origin line's value. The 11 columns in front of the value let
// its number be read from the 16 bytes that end with it.
std::string_view OriginValue(std::string_view line)
{
    return ColumnsToEnd(line, 12, 1);
}

[[gnu::always_inline]] inline bool ReadOrigin(std::string_view line, Vec3& position,
                                              DemoState& demo)
{
    unsigned axis = OriginAxis(line);
    if (axis > 2)
        return false;
    position.*Axes[axis] = ParseNumberWithRoom(OriginValue(line), 11, demo.GeneralValueRead);
    return true;
}

// An origin line of another entity's record. Its value is checked here, where a bad one ends
// the run, but one of the fixed-point form is only kept as text unless every record is seen:
// most records are read past, and their point is wanted only where the reader stops, or
// where a later record without that coordinate inherits it. Every other value is read at
// once, as ReadOrigin reads it.
[[gnu::always_inline]] inline bool ReadOtherOrigin(std::string_view line, DemoState& demo)
{
    unsigned axis = OriginAxis(line);
    if (axis > 2)
        return false;
    std::string_view value = OriginValue(line);
    if (demo.OtherRecordStops != RecordStops::Every && value.size() + 11 >= 16 &&
        HoldFixedPoint(value.data() + value.size(), value.size(), demo.HeldOther[axis])) {
        demo.HeldAxes = static_cast<std::uint8_t>(demo.HeldAxes | 1u << axis);
        return true;
    }
    demo.OtherPos.*Axes[axis] = ParseNumberWithRoom(value, 11, demo.GeneralValueRead);
    demo.HeldAxes = static_cast<std::uint8_t>(demo.HeldAxes & ~(1u << axis));
    return true;
}

// OtherPos in full: the values of its held texts.
void ConvertHeldOther(DemoState& demo)
{
    for (unsigned axis = 0; axis < 3; ++axis)
        if (demo.HeldAxes & 1u << axis)
            demo.OtherPos.*Axes[axis] = HeldValue(demo.HeldOther[axis]);
    demo.HeldAxes = 0;
}

[[noreturn]] void BadTime(std::string_view value)
{
    FailWith(JoinText("Bad time value: ", value));
}

// The value stands in columns 7 to L - 2, either seconds or minutes:seconds.
void ReadTimeLine(DemoState& demo, std::string_view line)
{
    std::string_view value = ColumnsToEnd(line, 7, 2);
    std::size_t colon = value.find(':');
    Real time = 0;
    if (colon != std::string_view::npos) {
        WholeReading minutes = TextToWhole(value.substr(0, colon));
        RealReading seconds = TextToReal(value.substr(colon + 1));
        if (minutes.Failed || seconds.Failed)
            BadTime(value);
        time = RealSum(StoreWhole16(minutes.Value) * Real{60}, seconds.Value);
    } else {
        RealReading seconds = TextToReal(value);
        if (seconds.Failed)
            BadTime(value);
        time = seconds.Value;
    }
    demo.BlockTime = time;
    // Into the text's own storage, which needs no new memory once it has held a time.
    char text[RealTextRoom];
    demo.TimeText.assign(text, RealToChars(time, 8, text));
    demo.TimeRead = true;
}

void ReadFocusRecord(LineReader& ls, LinePlace& place, DemoState& demo)
{
    demo.FocusSeen = true;
    demo.FocusFired = false;
    std::string_view line;
    do {
        line = ReadBlockLine(ls, place);
        if (ReadOrigin(line, demo.FocusPos, demo))
            continue;
        if (ColumnsHold(line, 3, "frame") && ColumnsHold(line, 9, FiringFrame))
            demo.FocusFired = true;
    } while (!IsLine(line, RecordClosing));
}

// Whether the caller wants to see the record of another entity just read.
bool StopsAfter(const DemoState& demo)
{
    return demo.OtherRecordStops == RecordStops::Every ||
           (demo.OtherRecordStops == RecordStops::Projectiles && demo.IsProjectile);
}

// The entity line is read before the next line replaces it. True when the caller wants to
// see the record. Only then is its distance wanted; for the others it is taken only where
// it could end the run, which it must then do here: a fixed-point value has at most 15
// digits, so between points of such coordinates every step of the distance stays far inside
// the Real range (differences below 2 * 10^15, squares below 4 * 10^30, their sum below
// 1.2 * 10^31).
bool ReadOtherRecord(LineReader& ls, LinePlace& place, DemoState& demo,
                     std::string_view entityLine)
{
    WholeReading entity = TextToWhole(ColumnsToEnd(entityLine, 10, 1));
    if (entity.Failed)
        FailWith("Bad entity number");
    demo.OtherEntity = StoreWhole16(entity.Value);
    demo.IsProjectile = false;
    std::string_view line;
    do {
        line = ReadBlockLine(ls, place);
        if (ReadOtherOrigin(line, demo))
            continue;
        if (EndsWith(line, "grenade.mdl") || EndsWith(line, "missile.mdl"))
            demo.IsProjectile = true;
    } while (!IsLine(line, RecordClosing));
    bool seen = StopsAfter(demo);
    if (seen || demo.GeneralValueRead) {
        ConvertHeldOther(demo);
        demo.OtherDistance = Distance(demo.FocusPos, demo.OtherPos);
    }
    return seen;
}

// The same text: a text of 8 to 16 characters, as an entity line is, by two 8-byte loads
// that together cover it, without a call of the library's compare.
bool SameText(std::string_view line, std::string_view other)
{
    std::size_t size = line.size();
    if (size != other.size())
        return false;
    if (size < 8 || size > 16)
        return line == other;
    using Word = std::uint64_t;
    return LoadWord<Word>(line.data()) == LoadWord<Word>(other.data()) &&
           LoadWord<Word>(line.data() + size - 8) == LoadWord<Word>(other.data() + size - 8);
}

// True after a record of another entity that the caller wants to see.
bool ReadEntityRecord(LineReader& ls, LinePlace& place, DemoState& demo)
{
    std::string_view entityLine = ReadBlockLine(ls, place);
    if (SameText(entityLine, demo.FocusRecordLine)) {
        ReadFocusRecord(ls, place, demo);
        return false;
    }
    return ReadOtherRecord(ls, place, demo, entityLine);
}

BlockPart ReadBlockPartFrom(LineReader& ls, LinePlace& place, DemoState& demo)
{
    while (true) {
        std::string_view line;
        if (!ReadPartLine(ls, place, line)) {
            if (demo.BlockFinished && !demo.BlockHeldSomething)
                return BlockPart::DemoEnded;
            FailWith("Unexpected end of LS file");
        }
        if (ColumnsHold(line, 2, "time")) {
            ReadTimeLine(demo, line);
            demo.BlockHeldSomething = true;
            return BlockPart::TimeLine;
        } else if (IsLine(line, RecordOpening)) {
            demo.BlockHeldSomething = true;
            if (ReadEntityRecord(ls, place, demo))
                return BlockPart::OtherRecord;
        } else if (IsLine(line, BlockClosing)) {
            demo.BlockFinished = true;
            return BlockPart::Closed;
        }
    }
}

} // namespace

void StartDemoState(DemoState& demo, std::string_view focusText)
{
    demo.FocusPos = Vec3{};
    demo.FocusSeen = false;
    demo.TimeText = "0";
    demo.TimeRead = false;
    demo.BlockTime = 0;
    demo.FocusRecordLine = "  entity ";
    demo.FocusRecordLine += focusText;
    demo.FocusRecordLine += ';';
    demo.BlockFinished = false;
}

bool SkipToFirstBlock(LineReader& ls, bool& lineFeedSeen)
{
    lineFeedSeen = false;
    while (!EndOfFile(ls)) {
        std::string_view line = ReadLine(ls);
        if (IsLine(line, BlockOpening))
            return true;
        if (line.find('\n') != std::string_view::npos)
            lineFeedSeen = true;
    }
    return false;
}

void FailNoBlock(bool lineFeedSeen)
{
    FailWith(lineFeedSeen ? "No block found in LS file (its lines must end in CR LF)"
                          : "No block found in LS file");
}

void StartBlock(DemoState& demo)
{
    demo.BlockHeldSomething = false;
}

BlockPart ReadBlockPart(LineReader& ls, DemoState& demo)
{
    LinePlace place = PlaceOf(ls);
    BlockPart part = ReadBlockPartFrom(ls, place, demo);
    ls.Next = place.Next;
    return part;
}

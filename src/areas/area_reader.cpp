// The area file reader.
#include "areas/area_reader.h"

#include "base/failure.h"
#include "base/failure.h"
#include "platform/process.h"
#include "text/numbers.h"
#include "text/text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

std::string_view SplitAt(std::string_view& text, char separator)
{
    std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return text;
    std::string_view part = text.substr(0, at);
    text.remove_prefix(at + 1);
    return part;
}

// The text before the first blank, text becoming what follows it; without a blank the whole
// text, which is then left as it is.
std::string_view SplitWord(std::string_view& text)
{
    return SplitAt(text, ' ');
}

// The same with the comma as the separator.
std::string_view SplitField(std::string_view& text)
{
    return SplitAt(text, ',');
}

// The row being read, for a reader that records its rows: null when it does not.
struct RowRecording {
    AreaRow* Row = nullptr;
    const char* LineStart = nullptr; // the row's first kept character
    Real* Values = nullptr;
};

void RecordSpan(RowRecording* recording, std::size_t start, std::size_t end)
{
    AreaRow& row = *recording->Row;
    if (row.SpanCount == MaxRowSpans)
        return;
    row.Spans[row.SpanCount][0] = static_cast<std::uint8_t>(start);
    row.Spans[row.SpanCount][1] = static_cast<std::uint8_t>(end);
    ++row.SpanCount;
}

void RecordWord(RowRecording* recording, std::string_view word)
{
    if (recording == nullptr)
        return;
    auto start = static_cast<std::size_t>(word.data() - recording->LineStart);
    RecordSpan(recording, start, start + word.size());
}

void RecordValue(RowRecording* recording, std::size_t slot, Real value)
{
    if (recording != nullptr)
        recording->Values[slot] = value;
}

void RecordPoint(RowRecording* recording, std::size_t slot, const Vec3& point)
{
    RecordValue(recording, slot, point.x);
    RecordValue(recording, slot + 1, point.y);
    RecordValue(recording, slot + 2, point.z);
}

// Three numbers separated by commas, every parenthesis dropped; a missing number repeats the
// one before it, so (5) is (5, 5, 5). A recorded word gets the span of each number in the
// file, from its first character to its last, parentheses between them included.
Vec3 ParseTriple(std::string_view word, RowRecording* recording = nullptr)
{
    RecordWord(recording, word);
    std::string bare;
    std::uint8_t origin[MaxTextLength + 1]; // where each character of bare lies in the row
    std::size_t wordStart =
        recording ? static_cast<std::size_t>(word.data() - recording->LineStart) : 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '(' || word[i] == ')')
            continue;
        if (recording != nullptr)
            origin[bare.size()] = static_cast<std::uint8_t>(wordStart + i);
        bare += word[i];
    }
    std::string_view rest = bare;
    auto field = [&] {
        std::string_view text = SplitField(rest);
        if (recording != nullptr) {
            auto from = static_cast<std::size_t>(text.data() - bare.data());
            std::size_t start = from < bare.size() ? origin[from] : wordStart + word.size();
            std::size_t end = text.empty() ? start : origin[from + text.size() - 1] + 1u;
            RecordSpan(recording, start, end);
        }
        return ParseNumber(text);
    };
    Vec3 point;
    point.x = field();
    point.y = field();
    point.z = field();
    return point;
}

void SortCorners(Real& low, Real& high)
{
    if (low > high)
        std::swap(low, high);
}

struct PendingPoints {
    Vec3 Stay;
    Vec3 View;
};

void ReadStayLine(std::string_view words, PendingPoints& pending, RowRecording* recording)
{
    pending.Stay = ParseTriple(SplitWord(words), recording);
    RecordPoint(recording, 0, pending.Stay);
    std::string_view marker = SplitWord(words);
    RecordWord(recording, marker);
    if (!marker.empty() && UpperLetter(marker[0]) == 'V')
        pending.View = ParseTriple(SplitWord(words), recording);
    else
        pending.View = UnsetPoint;
    RecordPoint(recording, 3, pending.View);
}

void ReadBox(std::string_view words, AreaRecord& area, RowRecording* recording)
{
    area.PointA = ParseTriple(SplitWord(words), recording);
    RecordPoint(recording, 0, area.PointA);
    area.PointB = ParseTriple(SplitWord(words), recording);
    RecordPoint(recording, 3, area.PointB);
    SortCorners(area.PointA.x, area.PointB.x);
    SortCorners(area.PointA.y, area.PointB.y);
    SortCorners(area.PointA.z, area.PointB.z);
}

void ReadSphere(std::string_view words, AreaRecord& area, RowRecording* recording)
{
    area.PointA = ParseTriple(SplitWord(words), recording);
    RecordPoint(recording, 0, area.PointA);
    std::string_view radius = SplitWord(words);
    RecordWord(recording, radius);
    area.PointB.x = ParseNumber(radius);
    RecordValue(recording, 3, area.PointB.x);
}

// A file written with line feeds alone reads as one long line, often a single comment, and
// would give a CAM file without a cut and no error.
void RefuseLineFeed(std::string_view line, std::uint16_t lineNumber)
{
    if (line.find('\n') == std::string_view::npos)
        return;
    std::string message = JoinText("Line feed in line ", WholeToText(lineNumber));
    FailWith(JoinText(message, " of the area file (its lines must end in CR LF)"));
}

[[noreturn]] void UnknownInstruction(std::string_view word, std::uint16_t lineNumber)
{
    std::string message = JoinText("Unknown instruction ", word);
    message = JoinText(message, " at line ");
    FailWith(JoinText(message, WholeToText(lineNumber)));
}

// A file of a million areas takes the better part of a second to read: a stop request is
// obeyed every few thousand lines too, a few milliseconds apart.
constexpr std::uint32_t LinesBetweenStopChecks = 4096;

// A new row, before its line is read; null when the rows are not kept, or no longer: an
// offset past 4 GiB does not fit the row.
AreaRow* StartRow(AreaRows* rows, LineReader& in)
{
    if (rows == nullptr || rows->Incomplete)
        return nullptr;
    std::uint64_t start = NextLineOffset(in);
    if (start > 0xFFFFFFFFu - MaxTextLength) {
        rows->Incomplete = true;
        return nullptr;
    }
    rows->Rows.emplace_back();
    AreaRow* row = &rows->Rows.back();
    row->Start = static_cast<std::uint32_t>(start);
    in.LineEndOffset = ~std::uint64_t{0}; // the general path alone sets it
    return row;
}

// Where the line just read ended: the general path says so; a line the inline path handed
// out ends in CR LF right behind its characters.
void EndRowLine(AreaRow& row, LineReader& in, std::string_view line, AreaRows& rows)
{
    std::uint64_t end = in.LineEndOffset;
    if (end == ~std::uint64_t{0})
        end = row.Start + line.size();
    if (end > 0xFFFFFFFFu) {
        rows.Incomplete = true;
        end = 0xFFFFFFFFu;
    }
    row.ContentEnd = static_cast<std::uint32_t>(end);
    if (end - row.Start > MaxTextLength)
        row.Flags |= RowCut;
}

void GiveRowValues(AreaRow& row, AreaRows& rows, RowRecording& recording)
{
    row.FirstValue = static_cast<std::uint32_t>(rows.Values.size());
    rows.Values.resize(rows.Values.size() + RowValues, 0);
    recording.Values = rows.Values.data() + row.FirstValue;
}

void ReadRows(LineReader& in, AreaList& list, std::vector<std::uint32_t>* stayLines,
              AreaRows* rows)
{
    AreaRecord* open = NewAreaRecord(list);
    list.Head = open;
    PendingPoints pending; // (0, 0, 0) for areas before the first P line
    std::uint32_t lineNumber = 0; // messages show it as the 16-bit counter, which wraps
    bool lineAfterStayLine = false;
    std::uint32_t stayRow = 0; // the row of the P line that set the pending points, from 1

    while (lineAfterStayLine || !EndOfFile(in)) {
        lineAfterStayLine = false;
        AreaRow* row = StartRow(rows, in);
        std::string_view line = ReadLine(in);
        ++lineNumber;
        if (lineNumber % LinesBetweenStopChecks == 0)
            if (int request = StopRequested())
                StopRun(request);
        RowRecording recordingOfRow;
        RowRecording* recording = nullptr;
        if (row != nullptr) {
            EndRowLine(*row, in, line, *rows);
            row->Kind = AreaRowKind::LineFeed;
            recordingOfRow.Row = row;
            recordingOfRow.LineStart = line.data();
        }
        RefuseLineFeed(line, static_cast<std::uint16_t>(lineNumber));
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        if (line.empty()) {
            if (row != nullptr)
                row->Kind = AreaRowKind::Empty;
            line = "# empty line";
        } else if (row != nullptr) {
            recording = &recordingOfRow;
        }

        std::string_view words = line;
        std::string_view first = SplitWord(words);
        RecordWord(recording, first);
        char letter = UpperLetter(first[0]);
        if (recording != nullptr) {
            row->Kind = letter == 'P'   ? AreaRowKind::Stay
                        : letter == 'C' ? AreaRowKind::Box
                        : letter == 'O' ? AreaRowKind::Sphere
                        : letter == '#' ? AreaRowKind::Comment
                                        : AreaRowKind::Unknown;
            if (letter == 'P' || letter == 'C' || letter == 'O')
                GiveRowValues(*row, *rows, recordingOfRow);
        }
        switch (letter) {
        case 'P':
            ReadStayLine(words, pending, recording);
            if (row != nullptr)
                stayRow = static_cast<std::uint32_t>(rows->Rows.size());
            if (stayLines != nullptr)
                stayLines->push_back(lineNumber);
            lineAfterStayLine = true; // a P line is always followed by one more line
            continue;
        case 'C':
            open->Kind = AreaKind::Box;
            ReadBox(words, *open, recording);
            break;
        case 'O':
            open->Kind = AreaKind::Sphere;
            ReadSphere(words, *open, recording);
            break;
        case '#':
            open->Kind = AreaKind::Note;
            continue; // a comment leaves the open record open
        default:
            UnknownInstruction(first, static_cast<std::uint16_t>(lineNumber));
        }

        if (row != nullptr)
            row->StayRow = stayRow;
        open->Stay = pending.Stay;
        open->View = pending.View;
        open->Line = lineNumber;
        open->Next = NewAreaRecord(list);
        open = open->Next;
    }
}

// The row a run ends on: marked, and its end found as the next read would find it (a read
// that fails here leaves the end where the reader stands; the run's own failure goes on).
void EndRowsAtFailure(AreaRows& rows, LineReader& in)
{
    if (!rows.Incomplete && !rows.Rows.empty())
        rows.Rows.back().Flags |= RowFailed;
    try {
        rows.End = NextLineOffset(in);
    } catch (const RunEnd&) {
        rows.End = in.BufferOffset + in.Next;
    }
}

} // namespace

void ReadAreaFile(LineReader& in, AreaList& list, std::vector<std::uint32_t>* stayLines,
                  AreaRows* rows)
{
    if (rows == nullptr) {
        ReadRows(in, list, stayLines, nullptr);
        return;
    }
    try {
        ReadRows(in, list, stayLines, rows);
    } catch (...) {
        EndRowsAtFailure(*rows, in);
        throw;
    }
    rows->End = NextLineOffset(in);
}

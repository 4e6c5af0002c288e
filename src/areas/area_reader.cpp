// The area file reader.
#include "areas/area_reader.h"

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

// Three numbers separated by commas, every parenthesis dropped; a missing number repeats the
// one before it, so (5) is (5, 5, 5).
Vec3 ParseTriple(std::string_view word)
{
    std::string bare;
    for (char c : word)
        if (c != '(' && c != ')')
            bare += c;
    std::string_view rest = bare;
    Vec3 point;
    point.x = ParseNumber(SplitField(rest));
    point.y = ParseNumber(SplitField(rest));
    point.z = ParseNumber(SplitField(rest));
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

void ReadStayLine(std::string_view words, PendingPoints& pending)
{
    pending.Stay = ParseTriple(SplitWord(words));
    std::string_view marker = SplitWord(words);
    if (!marker.empty() && UpperLetter(marker[0]) == 'V')
        pending.View = ParseTriple(SplitWord(words));
    else
        pending.View = UnsetPoint;
}

void ReadBox(std::string_view words, AreaRecord& area)
{
    area.PointA = ParseTriple(SplitWord(words));
    area.PointB = ParseTriple(SplitWord(words));
    SortCorners(area.PointA.x, area.PointB.x);
    SortCorners(area.PointA.y, area.PointB.y);
    SortCorners(area.PointA.z, area.PointB.z);
}

void ReadSphere(std::string_view words, AreaRecord& area)
{
    area.PointA = ParseTriple(SplitWord(words));
    area.PointB.x = ParseNumber(SplitWord(words));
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

} // namespace

void ReadAreaFile(LineReader& in, AreaList& list, std::vector<std::uint32_t>* stayLines)
{
    AreaRecord* open = NewAreaRecord(list);
    list.Head = open;
    PendingPoints pending; // (0, 0, 0) for areas before the first P line
    std::uint32_t lineNumber = 0; // messages show it as the 16-bit counter, which wraps
    bool lineAfterStayLine = false;

    while (lineAfterStayLine || !EndOfFile(in)) {
        lineAfterStayLine = false;
        std::string_view line = ReadLine(in);
        ++lineNumber;
        if (lineNumber % LinesBetweenStopChecks == 0)
            if (int request = StopRequested())
                StopRun(request);
        RefuseLineFeed(line, static_cast<std::uint16_t>(lineNumber));
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        if (line.empty())
            line = "# empty line";

        std::string_view words = line;
        std::string_view first = SplitWord(words);
        switch (UpperLetter(first[0])) {
        case 'P':
            ReadStayLine(words, pending);
            if (stayLines != nullptr)
                stayLines->push_back(lineNumber);
            lineAfterStayLine = true; // a P line is always followed by one more line
            continue;
        case 'C':
            open->Kind = AreaKind::Box;
            ReadBox(words, *open);
            break;
        case 'O':
            open->Kind = AreaKind::Sphere;
            ReadSphere(words, *open);
            break;
        case '#':
            open->Kind = AreaKind::Note;
            continue; // a comment leaves the open record open
        default:
            UnknownInstruction(first, static_cast<std::uint16_t>(lineNumber));
        }

        open->Stay = pending.Stay;
        open->View = pending.View;
        open->Line = lineNumber;
        open->Next = NewAreaRecord(list);
        open = open->Next;
    }
}

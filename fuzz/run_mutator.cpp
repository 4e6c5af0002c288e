// The grammar-keeping mutator of the run targets' input.
#include "run_mutator.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Random = std::minstd_rand;

// Draws from 0 to count - 1. A count of 0 gives 0, so callers with an empty list need no check
// before the division.
std::size_t Below(Random& random, std::size_t count)
{
    return count == 0 ? 0 : random() % count;
}

template <typename T, std::size_t N>
const T& Pick(Random& random, const T (&choices)[N])
{
    return choices[Below(random, N)];
}

// Values where the readers and the rules decide: signs, the Real range, the 16-bit entity
// and minute values, the tracking and sphere distances.
std::string Number(Random& random)
{
    static const char* const Special[] = {
        "0", "1", "-1", "0.5", "100", "100.000001", "150", "-0", "1e30", "3.4e38", "-3.4e38",
        "1e-39", "65535", "65536", "1092", "1093", "2.5", "0.000001", "$FF", "1,5", "", " 7",
    };
    // One in four is a special value, one in four a whole number from -1000 to 1000, and half have
    // six decimals.
    switch (Below(random, 4)) {
    case 0:
        return Pick(random, Special);
    case 1:
        // The cast comes before the subtraction because an unsigned draw below 1000 would wrap
        // round to a huge number.
        return std::to_string(static_cast<long>(Below(random, 2001)) - 1000);
    default: {
        long whole = static_cast<long>(Below(random, 1201)) - 200;
        // Adding 100000 keeps the fraction six digits long without padding: draws that give -200
        // and 5 make "-200.100005".
        return std::to_string(whole) + "." + std::to_string(100000 + Below(random, 900000));
    }
    }
}

std::string Entity(Random& random)
{
    static const char* const Entities[] = {"1", "2", "7", "301", "400", "401", "65537", "01"};
    return Pick(random, Entities);
}

std::string Point(Random& random)
{
    return "(" + Number(random) + "," + Number(random) + "," + Number(random) + ")";
}

// One line, or a few, of the shapes the LS reader tells apart.
std::string LsPiece(Random& random)
{
    switch (Below(random, 12)) {
    case 0: return "block {";
    case 1: return "}";
    case 2: return " time " + Number(random) + ";";
    case 3: return " time " + std::to_string(Below(random, 3)) + ":" + Number(random) + ";";
    case 4: return " updateentity {";
    case 5: return " }";
    case 6: return "  entity " + Entity(random) + ";";
    case 7: return std::string("  origin_") + "xyz"[Below(random, 3)] + " " + Number(random) + ";";
    case 8: return Below(random, 2) ? "  frame 107;" : "  frame 12;";
    case 9: return Below(random, 2) ? "  model \"progs/grenade.mdl\"" : "  model \"progs/missile.mdl\"";
    case 10: {
        // The record is one element of the line list, CR LFs included, and becomes separate lines
        // only when a later mutation splits the text again.
        std::string record = " updateentity {\r\n  entity " + Entity(random) + ";";
        for (char axis : {'x', 'y', 'z'})
            record += std::string("\r\n  origin_") + axis + " " + Number(random) + ";";
        if (Below(random, 3) == 0)
            record += "\r\n  model \"progs/grenade.mdl\"";
        return record + "\r\n }";
    }
    default:
        // Put between the records of a block, this cuts the block in two and keeps the braces
        // paired.
        return "}\r\nblock {\r\n time " + Number(random) + ";";
    }
}

std::string AreaPiece(Random& random)
{
    switch (Below(random, 6)) {
    case 0: return "P " + Point(random) + " V " + Point(random);
    case 1: return "P " + Point(random);
    case 2: return "C " + Point(random) + " " + Point(random);
    case 3: return "O " + Point(random) + " " + Number(random);
    case 4: return "# a comment";
    default: return "";
    }
}

std::string SwitchPiece(Random& random)
{
    // The bare /E and /L try these switches without their values.
    static const char* const Plain[] = {"/C", "/T", "/P", "/V", "-T", "/X", "/E", "/L"};
    switch (Below(random, 3)) {
    case 0: return Pick(random, Plain);
    case 1: return "/E" + Entity(random);
    default: return "/L" + Number(random);
    }
}

// Lines split at the separator; the last one keeps whatever follows the last one.
std::vector<std::string> Lines(std::string_view text, std::string_view separator)
{
    // The list is never empty: n separators give n + 1 lines. "a\r\nb\r\n" becomes "a", "b" and
    // "", and Joined with the same separator restores the text exactly.
    std::vector<std::string> lines;
    while (true) {
        std::size_t end = text.find(separator);
        if (end == std::string_view::npos) {
            lines.emplace_back(text);
            return lines;
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
}

std::string Joined(const std::vector<std::string>& lines, const char* separator)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += separator;
        text += lines[i];
    }
    return text;
}

// Replaces one number of a line by another value.
void ChangeNumber(std::string& line, Random& random)
{
    // A start is a digit, minus or $ that does not follow a digit, point or e, so 12.5 counts
    // once. In -5 both the minus and the 5 count, and a change at the 5 keeps the minus.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (std::strchr("0123456789-$", line[i]) &&
            (i == 0 || !std::strchr("0123456789.eE", line[i - 1])))
            starts.push_back(i);
    if (starts.empty())
        return;
    std::size_t start = starts[Below(random, starts.size())];
    // In " time 12.5;" the start is 6 and the semicolon at 10 ends the number, so four characters
    // are replaced.
    std::size_t end = line.find_first_not_of("0123456789.eE+-$ABCDEFabcdef", start + 1);
    line.replace(start, (end == std::string::npos ? line.size() : end) - start, Number(random));
}

// Libfuzzer's own mutation of one line's bytes.
void MutateBytes(std::string& line, Random& random)
{
    std::size_t size = line.size();
    // LLVMFuzzerMutate works in place and may lengthen the line, so 16 to 47 spare bytes are added
    // first and the line is cut to the answered size afterwards.
    line.resize(size + 16 + Below(random, 32));
    size = LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(line.data()), size, line.size());
    line.resize(size);
}

// One change to a file of lines: a piece inserted, a line dropped, a run of lines repeated
// elsewhere, two lines swapped, a number changed, a line's bytes mutated.
void MutateLines(std::vector<std::string>& lines, Random& random, std::string (*piece)(Random&))
{
    // The position may equal the line count, which lets an insertion append; the cases that need
    // an existing line do nothing then.
    std::size_t at = Below(random, lines.size() + 1);
    switch (Below(random, 7)) {
    case 0:
    case 1:
        lines.insert(lines.begin() + static_cast<long>(at), piece(random));
        return;
    case 2:
        if (at < lines.size())
            lines.erase(lines.begin() + static_cast<long>(at));
        return;
    case 3: {
        std::size_t from = Below(random, lines.size());
        // The run stops at the end of the file: with 5 lines, from 3 and a drawn length of 9, two
        // are copied. An empty list gives a count of 0, so nothing is inserted.
        std::size_t count = std::min<std::size_t>(1 + Below(random, 12), lines.size() - from);
        // Copied out first, since a vector must not be given a range of its own elements to
        // insert.
        std::vector<std::string> copy(lines.begin() + static_cast<long>(from),
                                      lines.begin() + static_cast<long>(from + count));
        lines.insert(lines.begin() + static_cast<long>(at), copy.begin(), copy.end());
        return;
    }
    case 4:
        if (lines.size() > 1)
            std::swap(lines[Below(random, lines.size())], lines[Below(random, lines.size())]);
        return;
    case 5:
        if (at < lines.size())
            ChangeNumber(lines[at], random);
        return;
    default:
        if (at < lines.size())
            MutateBytes(lines[at], random);
        return;
    }
}

} // namespace

std::size_t MutateRunInput(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                           unsigned int seed)
{
    Random random(seed);
    // Every tenth change is libFuzzer's own, across the parts.
    if (Below(random, 10) == 0)
        return LLVMFuzzerMutate(data, size, maxSize);

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    for (int i = 0; i < 3; ++i) {
        // Only the first two markers split; later ones stay in the area part. Where markers are
        // lacking the remaining parts are empty: "a@@@b" gives "a", "b" and "".
        std::size_t marker = i < 2 ? rest.find("@@@") : std::string_view::npos;
        parts[i] = rest.substr(0, marker);
        rest = marker == std::string_view::npos ? std::string_view() : rest.substr(marker + 3);
    }
    // 0 changes the switches, 1 to 6 the LS file and 7 to 9 the area file.
    std::size_t which = Below(random, 10);
    if (which == 0) {
        // An empty text comes back as one empty line; it is dropped so that an inserted switch is
        // not joined to an empty one.
        std::vector<std::string> switches = Lines(parts[0], "\n");
        if (switches.size() == 1 && switches[0].empty())
            switches.clear();
        MutateLines(switches, random, SwitchPiece);
        parts[0] = Joined(switches, "\n");
    } else if (which <= 6) {
        std::vector<std::string> lines = Lines(parts[1], "\r\n");
        MutateLines(lines, random, LsPiece);
        parts[1] = Joined(lines, "\r\n");
    } else {
        std::vector<std::string> lines = Lines(parts[2], "\r\n");
        MutateLines(lines, random, AreaPiece);
        parts[2] = Joined(lines, "\r\n");
    }
    std::string mutated = parts[0] + "@@@" + parts[1] + "@@@" + parts[2];
    // The buffer still holds the unchanged input here, so libFuzzer can mutate that when the new
    // text does not fit.
    if (mutated.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, mutated.data(), mutated.size());
    return mutated.size();
}

// The lensmap test fixture.
#include "map_fixture.h"

#include <cstdio>
#include <regex>
#include <sstream>

// Runs in the scratch folder as its working directory, so tests can pass bare file names such as
// demo.ls and read the results from the same folder.
ChildEnd RunLensmapIn(const ScratchDir& scratch, const std::vector<std::string>& arguments)
{
    return RunChild({.Program = LENSMAP_PROGRAM, .Arguments = arguments, .Directory = scratch.Path});
}

ChildEnd RunLensmithIn(const ScratchDir& scratch, const std::vector<std::string>& arguments)
{
    return RunChild({.Program = LENSMITH_PROGRAM, .Arguments = arguments, .Directory = scratch.Path});
}

ChildEnd RunToolIn(const ScratchDir& scratch, const std::string& tool,
                   const std::vector<std::string>& arguments)
{
    return RunChild({.Program = tool, .Arguments = arguments, .Directory = scratch.Path});
}

// An empty path from the search means the tool is not there, so a test can ask this before it
// calls RunToolIn.
bool HaveTool(const std::string& name)
{
    return !FindOnPath(name).empty();
}

// Gives the text after the last CR LF, leaving out one line end at the close: "a\r\nb\r\n" gives
// "b". Text without a line end comes back whole, and a blank last line gives the empty text.
std::string LastLine(const std::string& console)
{
    std::string text = console;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    std::size_t end = text.rfind("\r\n");
    return end == std::string::npos ? text : text.substr(end + 2);
}

// Twelve boxes side by side along x, each after a P line at its centre. Room 3 has x = 300, so its
// point is (350,50,50) and its box runs from 300 to 400, sharing the face at 400 with room 4.
std::string RoomsInARow()
{
    std::vector<std::string> lines;
    for (int room = 0; room < 12; ++room) {
        int x = room * 100;
        lines.push_back("P (" + std::to_string(x + 50) + ",50,50)");
        lines.push_back("C (" + std::to_string(x) + ",0,0) (" + std::to_string(x + 100) + ",100,100)");
    }
    return CrLf(lines);
}

namespace {

// Six decimals and no exponent for every coordinate: 500 becomes "500.000000".
std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

} // namespace

std::string LsBlock(const std::string& time, const std::vector<LsRecord>& records)
{
    std::vector<std::string> lines{"block {"};
    // An empty time makes a block with no time line at all.
    if (!time.empty())
        lines.push_back(" time " + time + ";");
    for (const LsRecord& record : records) {
        lines.push_back(" updateentity {");
        lines.push_back("  entity " + record.Entity + ";");
        lines.push_back("  origin_x " + Number(record.X) + ";");
        lines.push_back("  origin_y " + Number(record.Y) + ";");
        lines.push_back("  origin_z " + Number(record.Z) + ";");
        // These lines go in as they are, so the caller gives them their own indentation and
        // semicolon.
        for (const std::string& more : record.More)
            lines.push_back(more);
        lines.push_back(" }");
    }
    lines.push_back("}");
    return CrLf(lines);
}

// Decodes in a single pass: the index moves past each replaced entity and its result is not read
// again, so "&amp;lt;" becomes "&lt;" and not "<". An ampersand that starts none of the five
// entities is kept.
std::string Unescape(const std::string& text)
{
    static const std::pair<const char*, char> Entities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (auto [entity, c] : Entities) {
            std::string_view name(entity);
            if (text.compare(i, name.size(), name) == 0) {
                plain += c;
                i += name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            plain += text[i++];
    }
    return plain;
}

// A separator at the end adds no empty last line, but an empty line in between is kept: "a\n\nb\n"
// gives "a", "" and "b". Empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text, char separator)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

namespace {

// Every start tag, with the title that directly follows it, if any.
std::vector<SvgElement> AllElements(const std::string& svg)
{
    // A letter must follow the "<", so end tags and comments do not match. Values run from quote
    // to quote and may therefore hold a ">". The third group is filled only for a self-closing
    // tag.
    static const std::regex Tag(R"(<([A-Za-z]+)((?:\s+[^\s=>/]+="[^"]*")*)\s*(/?)>)");
    static const std::regex Attribute(R"(([^\s=]+)="([^"]*)\")");
    std::vector<SvgElement> elements;
    for (auto tag = std::sregex_iterator(svg.begin(), svg.end(), Tag); tag != std::sregex_iterator();
         ++tag) {
        SvgElement element;
        element.Tag = (*tag)[1];
        std::string attributes = (*tag)[2];
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), Attribute);
             a != std::sregex_iterator(); ++a)
            element.Attributes[(*a)[1]] = Unescape((*a)[2]);
        // The position counts from the start of the whole text, so this is the index just past the
        // tag. The title must begin right there; even a space before it leaves Title empty.
        std::size_t after = tag->position() + tag->length();
        if ((*tag)[3].length() == 0 && svg.compare(after, 7, "<title>") == 0) {
            std::size_t end = svg.find("</title>", after);
            element.Title = Unescape(svg.substr(after + 7, end - after - 7));
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

// Compares whole words, so "area" is not found in a class list that holds only "area-line".
bool HasWord(const std::string& list, const std::string& word)
{
    std::istringstream words(list);
    std::string each;
    while (words >> each)
        if (each == word)
            return true;
    return false;
}

} // namespace

std::vector<SvgElement> ElementsOfClass(const std::string& svg, const std::string& word)
{
    std::vector<SvgElement> found;
    for (SvgElement& element : AllElements(svg))
        if (HasWord(element.Attributes["class"], word))
            found.push_back(std::move(element));
    return found;
}

// The first match in document order wins. With no match the element is empty, so a test that
// checks Tag notices the missing one.
SvgElement ElementWithId(const std::string& svg, const std::string& id)
{
    for (SvgElement& element : AllElements(svg))
        if (element.Attributes["id"] == id)
            return element;
    return SvgElement{};
}

std::vector<std::string> TextsInGroup(const std::string& svg, const std::string& id)
{
    std::vector<std::string> texts;
    // The closing quote keeps "a" from matching "ab". The id has to be the group's first
    // attribute.
    std::size_t start = svg.find("<g id=\"" + id + "\"");
    if (start == std::string::npos)
        return texts;
    // The group ends at the </g> that closes it, after those of the groups inside it.
    std::size_t end = start + 3;
    // The search starts behind the group's own "<g", which depth 1 already counts. With one group
    // inside, depth goes 1, 2, 1, 0. When no "<g " is left, open is npos, larger than any close,
    // so the close is taken. A group that is never closed gives no texts.
    for (int depth = 1; depth > 0;) {
        std::size_t close = svg.find("</g>", end);
        std::size_t open = svg.find("<g ", end);
        if (close == std::string::npos)
            return texts;
        if (open < close) {
            ++depth;
            end = open + 3;
        } else {
            --depth;
            end = depth > 0 ? close + 4 : close;
        }
    }
    std::string group = svg.substr(start, end - start);
    // Matches only text elements whose content is plain characters; one with a child element is
    // passed over.
    static const std::regex Text(R"(<text[^>]*>([^<]*)</text>)");
    for (auto t = std::sregex_iterator(group.begin(), group.end(), Text); t != std::sregex_iterator();
         ++t)
        texts.push_back(Unescape((*t)[1]));
    return texts;
}

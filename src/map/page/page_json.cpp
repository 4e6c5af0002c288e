// JSON strings and numbers for the page.
#include "map/page/page_json.h"

#include "map/model/map_text.h"
#include "platform/process.h"

namespace {

void AppendEscape(std::string& out, unsigned code)
{
    static const char Hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += Hex[(code >> shift) & 0xF];
}

// Bytes of 0x80 and above fail the test against 0x7F, so a plain run stops before any multi-byte
// sequence.
bool IsPlainJson(unsigned char c)
{
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&' &&
           c != '\'';
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        StopPoint();
        // A run of plain ASCII goes in at once.
        std::size_t plain = i;
        while (plain < text.size() && IsPlainJson(static_cast<unsigned char>(text[plain])))
            ++plain;
        if (plain > i) {
            out.append(text.data() + i, plain - i);
            i = plain;
            // The run may have reached the end of text, so the loop test must come again before
            // text[i] is read.
            continue;
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        // An ASCII byte that gets this far has failed IsPlainJson, so it is escaped without
        // another test.
        if (c < 0x80) {
            AppendEscape(out, c);
            ++i;
            continue;
        }
        std::size_t length = Utf8Length(text.substr(i));
        std::string_view sequence = text.substr(i, length);
        // Length 0 marks a bad sequence. Only one byte is passed over, so reading resumes at the
        // very next byte and a good character after a stray byte is kept.
        if (length == 0) {
            AppendEscape(out, 0xFFFD);
            ++i;
        } else if (sequence == "\xe2\x80\xa8" || sequence == "\xe2\x80\xa9") {
            // The line and paragraph separators, which older scripts take for line ends.
            AppendEscape(out, sequence.back() == '\xa8' ? 0x2028 : 0x2029);
            i += length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, Real value)
{
    AppendShortNumber(out, value);
}

void AppendJsonPoint(std::string& out, const Vec3& point)
{
    out += '[';
    AppendJsonNumber(out, point.x);
    out += ',';
    AppendJsonNumber(out, point.y);
    out += ',';
    AppendJsonNumber(out, point.z);
    out += ']';
}

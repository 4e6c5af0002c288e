// JSON strings and numbers for the page.
#include "map/page_json.h"

#include "map/map_text.h"

namespace {

// Four hex digits hold 16 bits, enough for the codes passed here: ASCII, 0xFFFD, 0x2028 and
// 0x2029.
void AppendEscape(std::string& out, unsigned code)
{
    static const char Hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += Hex[(code >> shift) & 0xF];
}

// The length of the UTF-8 sequence at the front of text and its code point; length 0 when
// it is not one (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, unsigned& code)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte untested, so text must not be empty; AppendJsonString calls only while
    // bytes are left.
    unsigned char lead = byte(0);
    // Leads below 0xC2 are continuation bytes or could only begin overlong forms, and those from
    // 0xF5 would pass U+10FFFF.
    std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || text.size() < length)
        return 0;
    // The mask keeps the lead's own bits, 0x0F for length 3. For e2 80 a8 the code goes 0x2, 0x80,
    // 0x2028.
    code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Length 2 needs no overlong test, since the leads 0xC0 and 0xC1 were refused above.
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            bool plain = c >= 0x20 && c != 0x7F && c != '"' && c != '\\' && c != '<' &&
                         c != '>' && c != '&' && c != '\'';
            if (plain)
                out += static_cast<char>(c);
            else
                AppendEscape(out, c);
            ++i;
            continue;
        }
        unsigned code = 0;
        std::size_t length = DecodeUtf8(text.substr(i), code);
        // Must be tested before code is used, since a refused sequence can leave a partial value
        // there. Stepping one byte lets the next byte start a sequence of its own.
        if (length == 0) {
            AppendEscape(out, 0xFFFD);
            ++i;
        } else if (code == 0x2028 || code == 0x2029) {
            AppendEscape(out, code);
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
    out += ShortNumber(value);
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

// UTF-8 and UTF-16, converted by hand: the system's converters replace lone surrogates, and
// a name changed that way would name another file or none.
#include "platform/windows/wide_text.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point that starts at text[at], and how many bytes it takes; a byte that starts
// no valid sequence is one U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t at, std::size_t& length)
{
    // The cast keeps bytes from 0x80 up positive where char is signed; at must be below
    // text.size().
    auto lead = static_cast<unsigned char>(text[at]);
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t needed = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // Since at is below the size, the subtraction cannot wrap. A sequence cut off by the end of
    // the text fails here: E2 82 at the end gives two U+FFFD, one for each byte.
    if (needed == 0 || lead > 0xF4 || text.size() - at <= needed)
        return Replacement;
    // The mask drops the length marker of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    char32_t point = lead & (0x3F >> needed);
    for (std::size_t i = 1; i <= needed; ++i) {
        auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte))
            return Replacement;
        point = point << 6 | (byte & 0x3F);
    }
    // Overlong forms and points beyond Unicode are not UTF-8.
    constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below 0x80, and is refused. Surrogates, D800 to DFFF, pass deliberately,
    // or lone ones in names would be lost.
    if (point < Smallest[needed] || point > 0x10FFFF)
        return Replacement;
    // Set only on success, so after a bad sequence the caller moves on one byte and tries again
    // from the next.
    length = needed + 1;
    return point;
}

// Does no checking: a lone surrogate takes the three-byte branch, and point must not exceed
// 0x10FFFF.
void AppendUtf8(std::string& out, char32_t point)
{
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::wstring WideFromUtf8(std::string_view text)
{
    std::wstring wide;
    // Enough for any input, as no sequence gives more units than it has bytes.
    wide.reserve(text.size());
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size(); at += length) {
        char32_t point = DecodeUtf8(text, at, length);
        if (point < 0x10000) {
            wide += static_cast<wchar_t>(point);
        } else {
            // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give D83D, and its lower ten,
            // 0x200, give DE00.
            point -= 0x10000;
            wide += static_cast<wchar_t>(0xD800 | point >> 10);
            wide += static_cast<wchar_t>(0xDC00 | (point & 0x3FF));
        }
    }
    return wide;
}

std::string Utf8FromWide(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t unit = static_cast<char16_t>(text[at]);
        // The bound is tested before the next unit is read; a high surrogate without its low one
        // is written alone.
        if (IsHighSurrogate(unit) && at + 1 < text.size() &&
            IsLowSurrogate(static_cast<char16_t>(text[at + 1]))) {
            // Steps over the low surrogate, which the loop would otherwise write a second time.
            char32_t low = static_cast<char16_t>(text[++at]);
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

// UTF-8 text to and from the UTF-16 text of the Windows API. Windows names may hold lone
// surrogates; they pass both ways as three-byte sequences, so that every name the system
// gives comes back to it unchanged.
#pragma once

#include <string>
#include <string_view>

// Bytes that are not UTF-8 become U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

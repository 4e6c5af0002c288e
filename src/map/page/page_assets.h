// The page's script and style, taken from page_logic.js, page.js and page.css when lensmap
// is built.
#pragma once

#include <string_view>

std::string_view PageScript();
std::string_view PageStyle();

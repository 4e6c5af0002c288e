// The page's script and style, taken from the files of script/ and style/ when lensmap is
// built.
#pragma once

#include <string_view>

std::string_view PageScript();
std::string_view PageStyle();

// The studio's script and style, taken from the files of script/ and style/ when lensmap is
// built, and the bytes of lensmap.wasm and of lensdraft.wasm, each empty when the build had
// none.
#pragma once

#include <string_view>

std::string_view StudioScript();
std::string_view StudioStyle();
std::string_view StudioModule();
std::string_view StudioDraftModule();

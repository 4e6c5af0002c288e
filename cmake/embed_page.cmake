# Writes OUTPUT, a C++ source that holds a page's script (the files in SCRIPTS, joined in
# order) and its style (the files in STYLE, joined) as character arrays, for the functions
# NAMEScript() and NAMEStyle() that HEADER declares. With MODULE, the bytes of that file too,
# for NAMEModule(), and with DRAFT_MODULE those of that one for NAMEDraftModule(); a module
# that does not exist gives no bytes. Run with cmake -P.
function(read_joined variable)
    set(text "")
    foreach(file IN LISTS ARGN)
        file(READ "${file}" part)
        string(APPEND text "${part}")
    endforeach()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The text goes inside a script or style element, which it must not end.
function(check_element text element)
    string(TOLOWER "${text}" lower)
    string(FIND "${lower}" "</${element}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "The page's ${element} text holds </${element}, which would end its element")
    endif()
endfunction()

# The bytes are read as hex, so that no character of the text means anything to CMake.
function(as_array variable)
    set(hex "")
    foreach(file IN LISTS ARGN)
        file(READ "${file}" part HEX)
        string(APPEND hex "${part}")
    endforeach()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    set(${variable} "${bytes}" PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" SCRIPTS "${SCRIPTS}")
string(REPLACE "," ";" STYLE "${STYLE}")
read_joined(script ${SCRIPTS})
read_joined(style ${STYLE})
check_element("${script}" "script")
check_element("${style}" "style")
as_array(script_bytes ${SCRIPTS})
as_array(style_bytes ${STYLE})
set(module_part "")
if(DEFINED MODULE)
    set(module_bytes "")
    if(EXISTS "${MODULE}")
        as_array(module_bytes ${MODULE})
    endif()
    set(module_part "
namespace {
const char Module[] = {${module_bytes} 0};
} // namespace

std::string_view ${NAME}Module() { return {Module, sizeof Module - 1}; }
")
endif()
if(DEFINED DRAFT_MODULE)
    set(draft_bytes "")
    if(EXISTS "${DRAFT_MODULE}")
        as_array(draft_bytes ${DRAFT_MODULE})
    endif()
    string(APPEND module_part "
namespace {
const char DraftModule[] = {${draft_bytes} 0};
} // namespace

std::string_view ${NAME}DraftModule() { return {DraftModule, sizeof DraftModule - 1}; }
")
endif()
file(WRITE "${OUTPUT}.new"
"// Generated from the page's script and style when lensmap is built; edit those instead.
#include \"${HEADER}\"

namespace {
const char Script[] = {${script_bytes} 0};
const char Style[] = {${style_bytes} 0};
} // namespace

std::string_view ${NAME}Script() { return {Script, sizeof Script - 1}; }
std::string_view ${NAME}Style() { return {Style, sizeof Style - 1}; }
${module_part}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

# lenstest: the same sources built a second time for 32-bit x86, with SSE2 arithmetic so that
# no 80-bit intermediate can change a result, linked statically where the toolchain allows.
# The 32-bit runtime libraries come compiled for the x87 (the number reading of from_chars
# among them); -mpc64 sets the x87 to the precision of a double at start-up, so that their
# arithmetic rounds once, as on the host. Sets LENSTEST_BUILT.
include(CheckCXXSourceCompiles)

set(LENSTEST_BUILT OFF)
# The sanitizer runtimes of the host build do not link into a static 32-bit program.
if(LENSMITH_SANITIZE OR LENSMITH_FUZZ)
    message(STATUS "lenstest is not built in a sanitizer or fuzzing build")
    return()
endif()

set(LENSTEST_COMPILE_OPTIONS -m32 -msse2 -mfpmath=sse)

# Uses the parts of the standard library that the program leans on, so that a 32-bit
# compiler without its 32-bit libraries fails here and not in the build.
set(LENSTEST_PROBE [[
#include <charconv>
#include <string>
int main(int argc, char** argv)
{
    std::string text(argv[0]);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return argc + static_cast<int>(value);
}
]])

function(lenstest_probe result)
    list(JOIN LENSTEST_COMPILE_OPTIONS " " CMAKE_REQUIRED_FLAGS)
    set(CMAKE_REQUIRED_LINK_OPTIONS ${ARGN})
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles("${LENSTEST_PROBE}" ${result})
    # A failed probe is not kept, so that the next configure sees a toolchain installed since.
    if(NOT ${result})
        unset(${result} CACHE)
    endif()
endfunction()

lenstest_probe(LENSTEST_STATIC_WORKS -m32 -mpc64 -static)
if(LENSTEST_STATIC_WORKS)
    set(LENSTEST_LINK_OPTIONS -m32 -mpc64 -static)
else()
    lenstest_probe(LENSTEST_DYNAMIC_WORKS -m32 -mpc64)
    set(LENSTEST_LINK_OPTIONS -m32 -mpc64)
endif()

if(LENSTEST_STATIC_WORKS OR LENSTEST_DYNAMIC_WORKS)
    lensmith_program(lenstest
        COMPILE_OPTIONS ${LENSTEST_COMPILE_OPTIONS}
        LINK_OPTIONS ${LENSTEST_LINK_OPTIONS})
    set(LENSTEST_BUILT ON)
    if(NOT LENSTEST_STATIC_WORKS)
        message(WARNING "lenstest is linked dynamically: this toolchain cannot link a static "
                        "32-bit x86 program.")
    endif()
else()
    set(missing "lenstest is not built: this toolchain cannot build 32-bit x86 programs "
                "(-m32 -mpc64). On Debian, install g++-multilib.")
    if(LENSMITH_REQUIRE_LENSTEST)
        message(FATAL_ERROR ${missing})
    endif()
    message(WARNING ${missing} " Only lensmith is built.")
endif()

# The Windows build of one processor: lensmith.exe and lensmap.exe for x86-64, lenstest.exe
# for 32-bit x86 with SSE2 arithmetic as lenstest has everywhere. All are linked statically,
# so that each runs alone on a clean Windows.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
    # The runtime libraries come compiled for the x87 (the number reading of from_chars among
    # them). MinGW's start-up sets the x87 to 64-bit mantissas unless CRT_fp8.o is linked,
    # which gives it the precision of a double, so that their arithmetic rounds once.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=CRT_fp8.o
                    OUTPUT_VARIABLE LENSMITH_MINGW_FP8 OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${LENSMITH_MINGW_FP8}" OR NOT EXISTS "${LENSMITH_MINGW_FP8}")
        message(FATAL_ERROR "lenstest.exe needs CRT_fp8.o of MinGW-w64, which is missing")
    endif()
    set(program lenstest)
    set(program_compile_options -msse2 -mfpmath=sse)
    set(program_link_options -static ${LENSMITH_MINGW_FP8})
else()
    set(program lensmith)
    set(program_compile_options)
    set(program_link_options -static)
endif()
# The link time is left out of the programs' headers, so that the same sources give the same
# bytes.
list(APPEND program_link_options -Wl,--no-insert-timestamp)
lensmith_program(${program}
    COMPILE_OPTIONS ${program_compile_options} LINK_OPTIONS ${program_link_options})

# Each program carries a version resource: its name, version, description and copyright.
enable_language(RC)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE LENSMITH_RC_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
function(lensmith_version_resource target description)
    set(LENSMITH_RC_PROGRAM ${target})
    set(LENSMITH_RC_DESCRIPTION ${description})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_version.rc.in
                   ${CMAKE_BINARY_DIR}/generated/${target}_version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/${target}_version.rc)
endfunction()
lensmith_version_resource(${program} "${PROJECT_DESCRIPTION}")
if(program STREQUAL "lensmith")
    include(${PROJECT_SOURCE_DIR}/cmake/lensmap.cmake)
    lensmith_version_resource(lensmap "Draws what a Lensmith camera script does")
endif()

# The Windows platform layer's own tests, which the host build runs under wine, with
# GoogleTest built from the sources that Debian's libgtest-dev ships.
set(LENSMITH_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(LENSMITH_TESTS AND EXISTS ${LENSMITH_GTEST_SOURCE}/CMakeLists.txt)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${LENSMITH_GTEST_SOURCE} googletest EXCLUDE_FROM_ALL)
    lensmith_library(${program}_core_faults FAULTS
        COMPILE_OPTIONS ${program_compile_options} LINK_OPTIONS ${program_link_options})
    add_executable(windows_platform_tests tests/windows/platform_test.cpp)
    target_link_libraries(windows_platform_tests PRIVATE ${program}_core_faults gtest gtest_main)
    lensmith_warnings(windows_platform_tests)
elseif(LENSMITH_TESTS)
    message(WARNING "The Windows platform tests are not built: GoogleTest's sources are not in "
                    "${LENSMITH_GTEST_SOURCE}. On Debian, install libgtest-dev.")
endif()

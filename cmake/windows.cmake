# The Windows programs, cross-compiled with MinGW-w64 beside the host build: lensmith.exe
# (x86-64) and lenstest.exe (32-bit x86), each in a build directory of its own under this
# one, from its toolchain file, with the tests of its platform layer; the x86-64 build makes
# lensmap.exe as well. The target `windows` builds them all. Sets LENSMITH_WINDOWS_PROGRAMS to
# the names of the two builds of lensmith that are made, LENSMITH_WINDOWS_COMPLETE when both
# are, LENSMITH_WINDOWS_EXE_<name> to the path of each and LENSMITH_WINDOWS_TESTS_<name> to
# its platform tests, and LENSMITH_WINDOWS_LENSMAP to the path of lensmap.exe where it is made.
include(ExternalProject)

option(LENSMITH_REQUIRE_WINDOWS "Stop when the Windows programs cannot be built and tested" OFF)
set(LENSMITH_WINDOWS_PROGRAMS)
set(LENSMITH_WINDOWS_COMPLETE OFF)
set(LENSMITH_WINDOWS_LENSMAP "")

# Says why a Windows program is not built (the arguments, joined), and stops when it must be.
function(lensmith_windows_missing)
    string(JOIN "" text ${ARGN})
    if(LENSMITH_REQUIRE_WINDOWS)
        message(FATAL_ERROR ${text})
    endif()
    message(WARNING "${text} The rest is built as usual.")
endfunction()

# NAME.exe for PROCESSOR from cmake/toolchain-windows-PROCESSOR.cmake; DEBIAN_PACKAGE holds
# its compiler. The further arguments are the other programs that build makes.
function(lensmith_windows_program name processor debian_package)
    set(compiler ${processor}-w64-mingw32-g++-posix)
    find_program(LENSMITH_MINGW_${processor} ${compiler})
    if(NOT LENSMITH_MINGW_${processor})
        unset(LENSMITH_MINGW_${processor} CACHE)
        lensmith_windows_missing("${name}.exe is not built: the cross compiler ${compiler} is "
                                 "missing. On Debian, install ${debian_package}.")
        return()
    endif()
    set(dir ${CMAKE_BINARY_DIR}/windows-${processor})
    # The build that makes the further programs, lensmap.exe, gets lensmap.wasm and
    # lensdraft.wasm for the studio built into lensmap, where this build makes them.
    set(studio_arguments "")
    set(studio_build "")
    if(ARGN AND TARGET lensmith-wasm)
        set(studio_arguments -DLENSMITH_STUDIO_MODULE=${LENSMAP_WASM_MODULE}
                             -DLENSMITH_STUDIO_DRAFT_MODULE=${LENSDRAFT_WASM_MODULE})
        set(studio_build lensmith-wasm)
    endif()
    # The build is asked each time whether its sources changed.
    ExternalProject_Add(${name}-windows
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${dir}
        CMAKE_ARGS
            -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-windows-${processor}.cmake
            -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
            -DLENSMITH_WERROR=${LENSMITH_WERROR}
            -DLENSMITH_TESTS=${LENSMITH_TESTS}
            ${studio_arguments}
        DEPENDS ${studio_build}
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${dir}/${name}.exe ${dir}/windows_platform_tests.exe ${ARGN}
        INSTALL_COMMAND "")
    add_dependencies(windows ${name}-windows)
    set(LENSMITH_WINDOWS_PROGRAMS ${LENSMITH_WINDOWS_PROGRAMS} ${name} PARENT_SCOPE)
    set(LENSMITH_WINDOWS_EXE_${name} ${dir}/${name}.exe PARENT_SCOPE)
    set(LENSMITH_WINDOWS_TESTS_${name} ${dir}/windows_platform_tests.exe PARENT_SCOPE)
endfunction()

if(LENSMITH_SANITIZE OR LENSMITH_FUZZ)
    message(STATUS "The Windows programs are not built in a sanitizer or fuzzing build")
    return()
endif()

add_custom_target(windows)
lensmith_windows_program(lensmith x86_64 g++-mingw-w64-x86-64 ${CMAKE_BINARY_DIR}/windows-x86_64/lensmap.exe)
lensmith_windows_program(lenstest i686 g++-mingw-w64-i686)
if(LENSMITH_WINDOWS_EXE_lensmith)
    set(LENSMITH_WINDOWS_LENSMAP ${CMAKE_BINARY_DIR}/windows-x86_64/lensmap.exe)
endif()
list(LENGTH LENSMITH_WINDOWS_PROGRAMS built)
# Asked for by name, the target fails when a program cannot be built.
if(built LESS 2)
    add_custom_command(TARGET windows POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E echo "Not every Windows program can be built here: see the messages of cmake."
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
else()
    set(LENSMITH_WINDOWS_COMPLETE ON)
endif()

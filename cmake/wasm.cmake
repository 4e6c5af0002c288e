# lensmith.wasm, lensmap.wasm and lensdraft.wasm, built with Emscripten beside the host build, in a build
# directory of its own under this one (see cmake/wasm_program.cmake). The target `wasm` builds them. Sets
# LENSMITH_WASM_MODULE, LENSMAP_WASM_MODULE and LENSDRAFT_WASM_MODULE to the modules' paths when they are built.
include(ExternalProject)

option(LENSMITH_REQUIRE_WASM "Stop when lensmith.wasm cannot be built" OFF)
set(LENSMITH_WASM_MODULE "")
set(LENSMAP_WASM_MODULE "")
set(LENSDRAFT_WASM_MODULE "")

if(LENSMITH_SANITIZE OR LENSMITH_FUZZ)
    message(STATUS "lensmith.wasm is not built in a sanitizer or fuzzing build")
    return()
endif()

add_custom_target(wasm)
find_program(LENSMITH_EMCXX em++)
if(LENSMITH_EMCXX)
    get_filename_component(emcxx_real ${LENSMITH_EMCXX} REALPATH)
    get_filename_component(emscripten_root ${emcxx_real} DIRECTORY)
    set(emscripten_toolchain ${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
endif()
if(NOT LENSMITH_EMCXX OR NOT EXISTS "${emscripten_toolchain}")
    unset(LENSMITH_EMCXX CACHE)
    set(missing "lensmith.wasm is not built: Emscripten is missing. On Debian, install "
                "emscripten.")
    if(LENSMITH_REQUIRE_WASM)
        message(FATAL_ERROR ${missing})
    endif()
    message(WARNING ${missing} " The rest is built as usual.")
    # Asked for by name, the target fails.
    add_custom_command(TARGET wasm POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E echo "lensmith.wasm cannot be built here: see the messages of cmake."
        COMMAND ${CMAKE_COMMAND} -E false)
    return()
endif()

set(dir ${CMAKE_BINARY_DIR}/wasm)
# The build is asked each time whether its sources changed.
ExternalProject_Add(lensmith-wasm
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${emscripten_toolchain}
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DLENSMITH_WERROR=${LENSMITH_WERROR}
        -DLENSMITH_TESTS=OFF
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${dir}/lensmith.wasm ${dir}/lensmap.wasm ${dir}/lensdraft.wasm
    INSTALL_COMMAND "")
add_dependencies(wasm lensmith-wasm)
set(LENSMITH_WASM_MODULE ${dir}/lensmith.wasm)
set(LENSMITH_WASM_TARGET lensmith-wasm)
set(LENSMAP_WASM_TARGET lensmith-wasm)
set(LENSMAP_WASM_MODULE ${dir}/lensmap.wasm)
set(LENSDRAFT_WASM_MODULE ${dir}/lensdraft.wasm)

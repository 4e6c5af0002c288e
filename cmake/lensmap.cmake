# lensmap, the companion that draws a run as an SVG picture or an interactive page, over the
# library lensmith_core; the host build, the Windows build of x86-64 and the WebAssembly
# build all make it. The page's script and style are built into lensmap from their own
# files: the script's ES modules (src/map/page/script/) bundled by esbuild from the page's entry into one script.
# esbuild is needed to build lensmap: without it a lensmap with no page would write pages
# that do nothing, so its build stops at the bundling step, saying why, while lensmith and
# the rest build as usual.
find_program(LENSMITH_ESBUILD NAMES esbuild DOC "The esbuild that bundles the page's script")
set(esbuild_missing "esbuild is missing, so lensmap cannot be built: it bundles the script of lensmap's page and studio. On Debian, install esbuild.")
if(NOT LENSMITH_ESBUILD AND LENSMITH_REQUIRE_BROWSER)
    message(FATAL_ERROR "${esbuild_missing}")
elseif(NOT LENSMITH_ESBUILD)
    message(WARNING "${esbuild_missing}")
endif()
file(GLOB_RECURSE LENSMAP_SCRIPT_MODULES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/map/page/script/*.js)
# bundle_page_script(OUTPUT ENTRY): the script of the page that starts at ENTRY (a path under
# src/map/page/script/), every module it imports in it, as one script run as the page loads.
# The modules are strict, as ES modules are, and so is the bundle. esbuild runs in the source
# folder so that the paths it names in the bundle are the same in every build.
function(bundle_page_script output entry)
    if(LENSMITH_ESBUILD)
        set(bundle ${LENSMITH_ESBUILD} src/map/page/script/${entry} --bundle --format=iife
                   "--banner:js='use strict'$<SEMICOLON>" --log-level=warning --outfile=${output})
    else()
        set(bundle ${CMAKE_COMMAND} -E echo "${esbuild_missing}" COMMAND ${CMAKE_COMMAND} -E false)
    endif()
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${bundle}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        DEPENDS ${LENSMAP_SCRIPT_MODULES}
        COMMENT "Bundling the script of ${entry}"
        VERBATIM)
endfunction()
set(LENSMAP_PAGE_SCRIPTS ${CMAKE_BINARY_DIR}/generated/map_page_script.js)
bundle_page_script(${LENSMAP_PAGE_SCRIPTS} map/map_start.js)
set(LENSMAP_PAGE_STYLE ${PROJECT_SOURCE_DIR}/src/map/page/style/page.css)
string(REPLACE ";" "," page_scripts_argument "${LENSMAP_PAGE_SCRIPTS}")
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/generated/page_assets.cpp
    COMMAND ${CMAKE_COMMAND} -DNAME=Page -DHEADER=map/page/page_assets.h
            -DSCRIPTS=${page_scripts_argument} -DSTYLE=${LENSMAP_PAGE_STYLE}
            -DOUTPUT=${CMAKE_BINARY_DIR}/generated/page_assets.cpp
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_page.cmake
    DEPENDS ${LENSMAP_PAGE_SCRIPTS} ${LENSMAP_PAGE_STYLE} ${PROJECT_SOURCE_DIR}/cmake/embed_page.cmake
    COMMENT "Embedding the page's script and style")
# The studio is a page of the shared modules and its own, with the page's style and its own,
# and lensmap.wasm, whose record run it runs on the files the user opens. The same script
# runs as the studio's worker. lensmap.wasm cannot hold itself, so the studio that it writes
# has no module and says so on opening; so has the studio of a build without Emscripten.
set(LENSMITH_STUDIO_SCRIPTS ${CMAKE_BINARY_DIR}/generated/studio_script.js)
bundle_page_script(${LENSMITH_STUDIO_SCRIPTS} studio/studio_start.js)
set(LENSMITH_STUDIO_STYLE ${LENSMAP_PAGE_STYLE} ${PROJECT_SOURCE_DIR}/src/map/page/style/studio.css)
set(LENSMITH_STUDIO_MODULE "" CACHE FILEPATH
    "The lensmap.wasm built into the studio (empty: the one this build makes, if it makes one)")
set(studio_module "${LENSMITH_STUDIO_MODULE}")
if(NOT studio_module)
    set(studio_module "${LENSMAP_WASM_MODULE}")
endif()
if(NOT studio_module)
    message(STATUS "No lensmap.wasm: the studio is built without it and cannot cut a script")
endif()
# lensdraft.wasm, which places cameras and drafts area files in the studio, comes with it.
set(LENSMITH_STUDIO_DRAFT_MODULE "" CACHE FILEPATH
    "The lensdraft.wasm built into the studio (empty: the one this build makes, if it makes one)")
set(studio_draft_module "${LENSMITH_STUDIO_DRAFT_MODULE}")
if(NOT studio_draft_module)
    set(studio_draft_module "${LENSDRAFT_WASM_MODULE}")
endif()
string(REPLACE ";" "," studio_scripts_argument "${LENSMITH_STUDIO_SCRIPTS}")
string(REPLACE ";" "," studio_style_argument "${LENSMITH_STUDIO_STYLE}")
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/generated/studio_assets.cpp
    COMMAND ${CMAKE_COMMAND} -DNAME=Studio -DHEADER=map/page/studio_assets.h
            -DSCRIPTS=${studio_scripts_argument} -DSTYLE=${studio_style_argument}
            -DMODULE=${studio_module} -DDRAFT_MODULE=${studio_draft_module}
            -DOUTPUT=${CMAKE_BINARY_DIR}/generated/studio_assets.cpp
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_page.cmake
    DEPENDS ${LENSMITH_STUDIO_SCRIPTS} ${LENSMITH_STUDIO_STYLE} ${studio_module} ${studio_draft_module}
            ${PROJECT_SOURCE_DIR}/cmake/embed_page.cmake
    COMMENT "Embedding the studio's script, style, lensmap.wasm and lensdraft.wasm")
if(NOT LENSMITH_STUDIO_MODULE AND LENSMAP_WASM_TARGET)
    set(studio_module_target ${LENSMAP_WASM_TARGET})
endif()
set(LENSMAP_SOURCES
    src/map/model/area_grid.cpp
    src/map/model/map_areas.cpp
    src/map/model/map_checks.cpp
    src/map/model/map_colours.cpp
    src/map/model/map_demo.cpp
    src/map/model/map_model.cpp
    src/map/model/point_index.cpp
    src/map/model/map_summary.cpp
    src/map/model/map_text.cpp
    src/map/model/page_path.cpp
    src/map/model/page_shots.cpp
    src/map/model/path_thinning.cpp
    src/map/model/picture_out.cpp
    src/map/model/shot_checks.cpp
    src/map/model/shot_frame.cpp
    src/map/svg/map_frame.cpp
    src/map/svg/svg_legend.cpp
    src/map/svg/svg_parts.cpp
    src/map/svg/svg_writer.cpp
    src/map/page/page_data.cpp
    src/map/page/page_json.cpp
    src/map/page/page_writer.cpp
    src/map/page/record_places.cpp
    src/map/page/run_record.cpp
    src/map/page/studio_writer.cpp
    ${CMAKE_BINARY_DIR}/generated/page_assets.cpp
    ${CMAKE_BINARY_DIR}/generated/studio_assets.cpp
    src/map/map_record.cpp
    src/map/map_run.cpp
)
# The generated sources are made by one target that both libraries wait for, so that two
# builds in parallel never write them at once.
add_custom_target(lensmap_assets DEPENDS ${CMAKE_BINARY_DIR}/generated/page_assets.cpp
                                         ${CMAKE_BINARY_DIR}/generated/studio_assets.cpp)
if(studio_module_target)
    add_dependencies(lensmap_assets ${studio_module_target})
endif()
add_library(lensmap_parts STATIC ${LENSMAP_SOURCES})
add_dependencies(lensmap_parts lensmap_assets)
target_link_libraries(lensmap_parts PUBLIC lensmith_core)
lensmith_warnings(lensmap_parts)
# The same over the platform layer that tests can tell to fail chosen operations, where the
# build has that layer.
if(LENSMITH_TESTS AND TARGET lensmith_core_faults)
    add_library(lensmap_parts_faults STATIC ${LENSMAP_SOURCES})
    add_dependencies(lensmap_parts_faults lensmap_assets)
    target_link_libraries(lensmap_parts_faults PUBLIC lensmith_core_faults)
    lensmith_warnings(lensmap_parts_faults)
endif()
# And over the platform layer that holds its files in memory, for the fuzz targets.
if(TARGET lensmith_core_memory)
    add_library(lensmap_parts_memory STATIC ${LENSMAP_SOURCES})
    add_dependencies(lensmap_parts_memory lensmap_assets)
    target_link_libraries(lensmap_parts_memory PUBLIC lensmith_core_memory)
    lensmith_warnings(lensmap_parts_memory)
endif()

add_executable(lensmap src/map/map_main.cpp)
target_link_libraries(lensmap PRIVATE lensmap_parts)
lensmith_warnings(lensmap)

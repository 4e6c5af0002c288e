# lensmap, the companion that draws a run as an SVG picture or an interactive page, over the
# library lensmith_core; the host build and the Windows build of x86-64 both make it. The
# page's script and style are built into lensmap from their own files. The
# script is the module mechanism, then the page's modules in any order (each file one, named
# as the file), then the start of the map page.
set(LENSMAP_PAGE_MODULES
    address contrast data_format dom eye_geometry eye_view faint_path film hover legend map_page
    names page_data player plan_drawing plan_view shapes shot_list timeline view_gestures
    virtual_list)
list(TRANSFORM LENSMAP_PAGE_MODULES APPEND .js)
set(LENSMAP_PAGE_SCRIPTS modules.js ${LENSMAP_PAGE_MODULES} map_start.js)
list(TRANSFORM LENSMAP_PAGE_SCRIPTS PREPEND ${PROJECT_SOURCE_DIR}/src/map/page/script/)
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
# The studio is a page of the same modules with its own instead of the map page's, the
# page's style and its own, and lensmith.wasm, which it runs on the files the user opens.
# The same script runs as the studio's worker.
set(LENSMITH_STUDIO_MODULES
    address contrast data_format dom eye_geometry eye_view faint_path film names player
    plan_drawing plan_view shapes shot_list timeline virtual_list studio_cuts studio_data
    studio_demo studio_edit studio_files studio_page studio_plan studio_text studio_worker
    wasi_host legend studio_error_text studio_layout studio_progress studio_undo)
list(TRANSFORM LENSMITH_STUDIO_MODULES APPEND .js)
set(LENSMITH_STUDIO_SCRIPTS modules.js ${LENSMITH_STUDIO_MODULES} studio_start.js)
list(TRANSFORM LENSMITH_STUDIO_SCRIPTS PREPEND ${PROJECT_SOURCE_DIR}/src/map/page/script/)
set(LENSMITH_STUDIO_STYLE ${LENSMAP_PAGE_STYLE} ${PROJECT_SOURCE_DIR}/src/map/page/style/studio.css)
set(LENSMITH_STUDIO_MODULE "" CACHE FILEPATH
    "The lensmith.wasm built into the studio (empty: the one this build makes, if it makes one)")
set(studio_module "${LENSMITH_STUDIO_MODULE}")
if(NOT studio_module)
    set(studio_module "${LENSMITH_WASM_MODULE}")
endif()
if(NOT studio_module)
    message(STATUS "No lensmith.wasm: the studio is built without it and cannot cut a script")
endif()
string(REPLACE ";" "," studio_scripts_argument "${LENSMITH_STUDIO_SCRIPTS}")
string(REPLACE ";" "," studio_style_argument "${LENSMITH_STUDIO_STYLE}")
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/generated/studio_assets.cpp
    COMMAND ${CMAKE_COMMAND} -DNAME=Studio -DHEADER=map/page/studio_assets.h
            -DSCRIPTS=${studio_scripts_argument} -DSTYLE=${studio_style_argument}
            -DMODULE=${studio_module}
            -DOUTPUT=${CMAKE_BINARY_DIR}/generated/studio_assets.cpp
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_page.cmake
    DEPENDS ${LENSMITH_STUDIO_SCRIPTS} ${LENSMITH_STUDIO_STYLE} ${studio_module}
            ${PROJECT_SOURCE_DIR}/cmake/embed_page.cmake
    COMMENT "Embedding the studio's script, style and lensmith.wasm")
if(NOT LENSMITH_STUDIO_MODULE AND TARGET lensmith-wasm)
    set(studio_module_target lensmith-wasm)
endif()
set(LENSMAP_SOURCES
    src/map/model/map_areas.cpp
    src/map/model/map_checks.cpp
    src/map/model/map_colours.cpp
    src/map/model/map_demo.cpp
    src/map/model/map_model.cpp
    src/map/model/map_summary.cpp
    src/map/model/map_text.cpp
    src/map/model/page_path.cpp
    src/map/model/page_shots.cpp
    src/map/model/path_thinning.cpp
    src/map/model/shot_checks.cpp
    src/map/model/shot_frame.cpp
    src/map/svg/map_frame.cpp
    src/map/svg/svg_legend.cpp
    src/map/svg/svg_parts.cpp
    src/map/svg/svg_writer.cpp
    src/map/page/page_data.cpp
    src/map/page/page_json.cpp
    src/map/page/page_writer.cpp
    src/map/page/studio_writer.cpp
    ${CMAKE_BINARY_DIR}/generated/page_assets.cpp
    ${CMAKE_BINARY_DIR}/generated/studio_assets.cpp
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

add_executable(lensmap src/map/map_main.cpp)
target_link_libraries(lensmap PRIVATE lensmap_parts)
lensmith_warnings(lensmap)

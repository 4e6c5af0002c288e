# lensmap, the companion that draws a run as an SVG picture or an interactive page, over the
# library lensmith_core; the host build and the Windows build of x86-64 both make it. The
# page's script and style are built into lensmap from their own files. The
# script is the module mechanism, then the page's modules in any order (each file one, named
# as the file), then the start of the map page.
set(LENSMAP_PAGE_MODULES
    address dom eye_geometry eye_view film hover map_page names page_data player plan_drawing
    plan_view shot_list timeline view_gestures)
list(TRANSFORM LENSMAP_PAGE_MODULES APPEND .js)
set(LENSMAP_PAGE_SCRIPTS modules.js ${LENSMAP_PAGE_MODULES} map_start.js)
list(TRANSFORM LENSMAP_PAGE_SCRIPTS PREPEND ${PROJECT_SOURCE_DIR}/src/map/page/script/)
set(LENSMAP_PAGE_STYLE ${PROJECT_SOURCE_DIR}/src/map/page/style/page.css)
string(REPLACE ";" "," page_scripts_argument "${LENSMAP_PAGE_SCRIPTS}")
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/generated/page_assets.cpp
    COMMAND ${CMAKE_COMMAND} -DSCRIPTS=${page_scripts_argument} -DSTYLE=${LENSMAP_PAGE_STYLE}
            -DOUTPUT=${CMAKE_BINARY_DIR}/generated/page_assets.cpp
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_page.cmake
    DEPENDS ${LENSMAP_PAGE_SCRIPTS} ${LENSMAP_PAGE_STYLE} ${PROJECT_SOURCE_DIR}/cmake/embed_page.cmake
    COMMENT "Embedding the page's script and style")
add_library(lensmap_parts STATIC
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
    src/map/svg/map_frame.cpp
    src/map/svg/svg_legend.cpp
    src/map/svg/svg_parts.cpp
    src/map/svg/svg_writer.cpp
    src/map/page/page_data.cpp
    src/map/page/page_json.cpp
    src/map/page/page_writer.cpp
    ${CMAKE_BINARY_DIR}/generated/page_assets.cpp
    src/map/map_run.cpp
)
target_link_libraries(lensmap_parts PUBLIC lensmith_core)
lensmith_warnings(lensmap_parts)

add_executable(lensmap src/map/map_main.cpp)
target_link_libraries(lensmap PRIVATE lensmap_parts)
lensmith_warnings(lensmap)

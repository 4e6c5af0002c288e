# lensdraft, and the library of its steps that a page's module can link as well.
set(LENSDRAFT_SOURCES
    src/draft/demo_source.cpp
    src/draft/draft_api.cpp
    src/draft/draft_camera.cpp
    src/draft/draft_figures.cpp
    src/draft/draft_plan.cpp
    src/draft/draft_run.cpp
    src/draft/draft_shape.cpp
    src/draft/draft_text.cpp
)
add_library(lensdraft_parts STATIC ${LENSDRAFT_SOURCES})
target_link_libraries(lensdraft_parts PUBLIC lensmap_parts)
lensmith_warnings(lensdraft_parts)

add_executable(lensdraft src/draft/draft_main.cpp)
target_link_libraries(lensdraft PRIVATE lensdraft_parts)
lensmith_warnings(lensdraft)

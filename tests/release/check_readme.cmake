# The README's account of `make run` is true: the command it names is the one the Makefile
# runs, and the CAM file it shows is the file that command writes, byte for byte but for the
# line ends. Takes SOURCE_DIR, LENSMITH (the built program) and SCRATCH.
file(STRINGS ${SOURCE_DIR}/Makefile run_line REGEX "^\t+cd examples && \\.\\./\\$\\(BUILD\\)/lensmith ")
if(NOT run_line MATCHES "\\.\\./\\$\\(BUILD\\)/lensmith (.*)$")
    message(FATAL_ERROR "the Makefile has no run line that starts lensmith in examples/")
endif()
set(arguments ${CMAKE_MATCH_1})
string(REPLACE "$(BUILD)" "build" shown "lensmith ${arguments}")

file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "`make run` runs `${shown}` in `examples/`" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the README does not say that make run runs `${shown}` in examples/")
endif()

set(marker "<!-- the CAM file of make run -->\n```\n")
string(FIND "${readme}" "${marker}" start)
if(start EQUAL -1)
    message(FATAL_ERROR "the README has no block after \"${marker}\"")
endif()
string(LENGTH "${marker}" length)
math(EXPR start "${start} + ${length}")
string(SUBSTRING "${readme}" ${start} -1 rest)
string(FIND "${rest}" "```" end)
string(SUBSTRING "${rest}" 0 ${end} shown_cam)

# The same arguments, with the CAM file in the scratch directory.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
string(REPLACE "../$(BUILD)/" "${SCRATCH}/" arguments "${arguments}")
separate_arguments(arguments UNIX_COMMAND "${arguments}")
list(FILTER arguments EXCLUDE REGEX "\\.cam$")
list(INSERT arguments 1 ${SCRATCH}/demo.cam)
execute_process(COMMAND ${LENSMITH} ${arguments} WORKING_DIRECTORY ${SOURCE_DIR}/examples
                RESULT_VARIABLE status OUTPUT_VARIABLE console)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lensmith ${arguments} fails (${status}): ${console}")
endif()
file(READ ${SCRATCH}/demo.cam cam)
string(REPLACE "\r\n" "\n" cam "${cam}")
if(NOT cam STREQUAL shown_cam)
    message(FATAL_ERROR "the README shows this CAM file:\n${shown_cam}\nmake run writes:\n${cam}")
endif()

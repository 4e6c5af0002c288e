# The Windows release archive holds both programs as built, the README as it stands and the
# manual page as text that Windows editors show: made into a scratch directory and unpacked.
#   cmake -D SCRATCH=dir -D PROGRAMS="a.exe|b.exe" -D README=... -D PAGE=... -D MANDOC=...
#         -D ZIP_SCRIPT=cmake/windows_zip.cmake -P check_package.cmake
file(REMOVE_RECURSE ${SCRATCH})
set(folder ${SCRATCH}/made/lensmith-windows)
set(zip ${SCRATCH}/lensmith-windows.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -D FOLDER=${folder} -D ZIP=${zip}
                        -D PROGRAMS=${PROGRAMS} -D README=${README} -D PAGE=${PAGE}
                        -D MANDOC=${MANDOC} -P ${ZIP_SCRIPT}
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the archive was not made")
endif()

file(MAKE_DIRECTORY ${SCRATCH}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip}
                WORKING_DIRECTORY ${SCRATCH}/unpacked RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the archive does not unpack")
endif()
set(unpacked ${SCRATCH}/unpacked/lensmith-windows)
file(GLOB found RELATIVE ${unpacked} ${unpacked}/*)
list(SORT found)
if(NOT found STREQUAL "README.md;lensmith.exe;lensmith.txt;lenstest.exe")
    message(FATAL_ERROR "the archive holds ${found}")
endif()

string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
foreach(original IN LISTS PROGRAMS README)
    get_filename_component(name ${original} NAME)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${original} ${unpacked}/${name}
                    RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${name} in the archive is not the file built")
    endif()
endforeach()

file(READ ${unpacked}/lensmith.txt page)
# The bytes, each as two hex digits and a blank: no line feed without its CR, no lone CR, no
# backspace of an overstrike.
file(READ ${unpacked}/lensmith.txt bytes HEX)
string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
string(REPLACE " 0d 0a" "" bytes "${bytes}")
if(NOT page MATCHES "^LENSMITH\\(1\\)" OR NOT page MATCHES "lenstest"
   OR "${bytes} " MATCHES " (0a|0d|08) ")
    message(FATAL_ERROR "lensmith.txt is not the page as plain text with CR LF line ends")
endif()

# The Windows release archive, made twice into a scratch directory as make package makes it,
# with the time of a commit in SOURCE_DATE_EPOCH: both are the same bytes, and unpacked the
# archive holds every program stripped and with its version resource, the README for Windows,
# the licence and every manual page as texts with CR LF line ends, and the examples as they
# are.
#   cmake -D SCRATCH=dir -D INPUTS=inputs.cmake -D ZIP_SCRIPT=cmake/windows_zip.cmake
#         -D OBJDUMP=x86_64-w64-mingw32-objdump -D VERSION=1.32 -P check_package.cmake
file(REMOVE_RECURSE ${SCRATCH})
foreach(pack first second)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1700000000
                            ${CMAKE_COMMAND} -D FOLDER=${SCRATCH}/${pack}/lensmith-windows
                            -D ZIP=${SCRATCH}/${pack}.zip -D INPUTS=${INPUTS}
                            -P ${ZIP_SCRIPT}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "the archive was not made")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/first.zip ${SCRATCH}/second.zip
                RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "two packs of the same programs give two different archives")
endif()

file(MAKE_DIRECTORY ${SCRATCH}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${SCRATCH}/first.zip
                WORKING_DIRECTORY ${SCRATCH}/unpacked RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the archive does not unpack")
endif()
set(unpacked ${SCRATCH}/unpacked/lensmith-windows)
file(GLOB_RECURSE found RELATIVE ${unpacked} ${unpacked}/*)
list(SORT found)
set(expected LICENSE.txt README.txt examples/demo-map.png examples/demo-map.svg
             examples/demo-page.png examples/demo.ls examples/level.zdf lensmap.exe
             lensmap.txt lensmith-studio.html lensmith.exe lensmith.txt lenstest.exe)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "the archive holds ${found}, not ${expected}")
endif()

# Each text: no line feed without its CR, no lone CR, no backspace of an overstrike.
foreach(text README.txt LICENSE.txt lensmith.txt lensmap.txt)
    file(READ ${unpacked}/${text} bytes HEX)
    string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
    string(REPLACE " 0d 0a" "" bytes "${bytes}")
    if("${bytes} " MATCHES " (0a|0d|08) ")
        message(FATAL_ERROR "${text} is not plain text with CR LF line ends")
    endif()
endforeach()
file(READ ${unpacked}/lensmith.txt page)
file(READ ${unpacked}/LICENSE.txt licence)
if(NOT page MATCHES "^LENSMITH\\(1\\)" OR NOT page MATCHES "lenstest"
   OR NOT licence MATCHES "^MIT License")
    message(FATAL_ERROR "lensmith.txt or LICENSE.txt is not what it should be")
endif()

# Each program without its symbols, and with a version resource that names it.
foreach(program lensmith lenstest lensmap)
    execute_process(COMMAND ${OBJDUMP} -t ${unpacked}/${program}.exe OUTPUT_VARIABLE symbols)
    if(NOT symbols MATCHES "no symbols")
        message(FATAL_ERROR "${program}.exe is packed with its symbols")
    endif()
    file(STRINGS ${unpacked}/${program}.exe resource ENCODING UTF-16LE
         REGEX "^(${program}\\.exe|${VERSION})$")
    if(NOT resource MATCHES "${program}\\.exe" OR NOT resource MATCHES "${VERSION}")
        message(FATAL_ERROR "${program}.exe has no version resource that names it: ${resource}")
    endif()
endforeach()

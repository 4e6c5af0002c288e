# The release archive for Windows users, lensmith-VERSION-windows.zip in the build directory
# (cmake/windows_zip.cmake says what it holds; the studio page is one of its further files).
# The target package-windows makes it (make package runs it); without every Windows program,
# mandoc or zip it warns, says why and makes none.
set(LENSMITH_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/lensmith-${PROJECT_VERSION}-windows.zip)
find_program(LENSMITH_MANDOC mandoc)
# MinGW-w64's strip reads the programs of both processors.
find_program(LENSMITH_MINGW_STRIP x86_64-w64-mingw32-strip)
find_program(LENSMITH_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
find_program(LENSMITH_ZIP zip)
if(LENSMITH_WINDOWS_COMPLETE AND NOT LENSMITH_ZIP)
    message(WARNING "zip is missing, so make package makes no Windows archive. On Debian, "
                    "install zip.")
endif()
if(NOT LENSMITH_WINDOWS_COMPLETE OR NOT LENSMITH_MANDOC OR NOT LENSMITH_MINGW_STRIP
   OR NOT LENSMITH_ZIP)
    add_custom_target(package-windows
        COMMAND ${CMAKE_COMMAND} -E rm -f ${LENSMITH_WINDOWS_ZIP}
        COMMAND ${CMAKE_COMMAND} -E echo
                "Warning: no Windows archive is made: it needs every Windows program, mandoc and zip (see the warnings of cmake)."
        VERBATIM)
    return()
endif()

set(LENSMITH_WINDOWS_EXES ${LENSMITH_WINDOWS_LENSMAP})
foreach(name IN LISTS LENSMITH_WINDOWS_PROGRAMS)
    list(APPEND LENSMITH_WINDOWS_EXES ${LENSMITH_WINDOWS_EXE_${name}})
endforeach()
# What goes into the archive, in a file of settings that windows_zip.cmake reads, so that the
# test of the archive makes it from the same inputs.
list(JOIN LENSMITH_WINDOWS_EXES "|" exes)
list(JOIN LENSMITH_EXAMPLES "|" examples)
set(files ${LENSMITH_SHIPPED_FILES} ${LENSMITH_BLANK_STUDIO})
list(JOIN files "|" files)
set(LENSMITH_WINDOWS_ZIP_INPUTS ${CMAKE_BINARY_DIR}/windows-package/inputs.cmake)
file(CONFIGURE OUTPUT ${LENSMITH_WINDOWS_ZIP_INPUTS} @ONLY CONTENT [[
set(PROGRAMS "@exes@")
set(README "@PROJECT_SOURCE_DIR@/packaging/windows-readme.txt")
set(LICENSE "@PROJECT_SOURCE_DIR@/LICENSE")
set(PAGES "@CMAKE_BINARY_DIR@/man/lensmith.1|@CMAKE_BINARY_DIR@/man/lensmap.1")
set(MANDOC "@LENSMITH_MANDOC@")
set(STRIP "@LENSMITH_MINGW_STRIP@")
set(ZIP_TOOL "@LENSMITH_ZIP@")
set(EXAMPLES "@examples@")
set(FILES "@files@")
]])
add_custom_target(package-windows
    COMMAND ${CMAKE_COMMAND}
            -D FOLDER=${CMAKE_BINARY_DIR}/windows-package/lensmith-${PROJECT_VERSION}-windows
            -D ZIP=${LENSMITH_WINDOWS_ZIP}
            -D INPUTS=${LENSMITH_WINDOWS_ZIP_INPUTS}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows_zip.cmake
    COMMENT "Packing ${LENSMITH_WINDOWS_ZIP}"
    VERBATIM)
add_dependencies(package-windows windows studio)

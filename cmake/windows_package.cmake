# The release archive for Windows users, lensmith-VERSION-windows.zip in the build directory:
# lensmith.exe, lenstest.exe, the README and the manual page as text. The target
# package-windows makes it (make package runs it); without both programs or mandoc it says
# why and makes none.
set(LENSMITH_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/lensmith-${PROJECT_VERSION}-windows.zip)
set(LENSMITH_WINDOWS_ZIP_ARGUMENTS
    -D README=${PROJECT_SOURCE_DIR}/README.md
    -D PAGE=${CMAKE_BINARY_DIR}/man/lensmith.1
    -P ${PROJECT_SOURCE_DIR}/cmake/windows_zip.cmake)
find_program(LENSMITH_MANDOC mandoc)
list(LENGTH LENSMITH_WINDOWS_PROGRAMS built)
if(built LESS 2 OR NOT LENSMITH_MANDOC)
    add_custom_target(package-windows
        COMMAND ${CMAKE_COMMAND} -E echo
                "No Windows archive: it needs both Windows programs and mandoc (see the messages of cmake).")
    return()
endif()

set(LENSMITH_WINDOWS_EXES)
foreach(name IN LISTS LENSMITH_WINDOWS_PROGRAMS)
    list(APPEND LENSMITH_WINDOWS_EXES ${LENSMITH_WINDOWS_EXE_${name}})
endforeach()
list(JOIN LENSMITH_WINDOWS_EXES "|" exes)
add_custom_target(package-windows
    COMMAND ${CMAKE_COMMAND}
            -D FOLDER=${CMAKE_BINARY_DIR}/windows-package/lensmith-${PROJECT_VERSION}-windows
            -D ZIP=${LENSMITH_WINDOWS_ZIP}
            -D PROGRAMS=${exes}
            -D MANDOC=${LENSMITH_MANDOC}
            ${LENSMITH_WINDOWS_ZIP_ARGUMENTS}
    COMMENT "Packing ${LENSMITH_WINDOWS_ZIP}"
    VERBATIM)
add_dependencies(package-windows windows)

# Installs the build under a scratch prefix and checks what lands there: the programs, the
# manual pages (each opening through man, by name and by file), the README, the licence (also
# in Debian's form), the examples, and one version in the banners, the pages and the package
# metadata.
# Takes BUILD_DIR, PREFIX, BINDIR, MANDIR, DOCDIR, WITH_LENSTEST and MAN (empty without man).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(programs lensmith)
if(WITH_LENSTEST)
    list(APPEND programs lenstest)
endif()
foreach(program IN LISTS programs)
    set(path ${PREFIX}/${BINDIR}/${program})
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "${program} is not installed as ${path}")
    endif()
    # Without arguments it shows the usage text, which ends with status 2.
    execute_process(COMMAND ${path} OUTPUT_VARIABLE console RESULT_VARIABLE status)
    if(NOT status EQUAL 2 OR NOT console MATCHES "^Lensmith v\\. ([0-9.]+) for ReMaic\r?\n")
        message(FATAL_ERROR "the installed ${program} does not show its banner and usage (status ${status}): ${console}")
    endif()
    if(DEFINED version AND NOT version STREQUAL CMAKE_MATCH_1)
        message(FATAL_ERROR "${program} shows version ${CMAKE_MATCH_1}, not ${version}")
    endif()
    set(version ${CMAKE_MATCH_1})
endforeach()
string(REPLACE "." "\\." version_pattern ${version})

set(path ${PREFIX}/${BINDIR}/lensmap)
execute_process(COMMAND ${path} OUTPUT_VARIABLE console RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT console MATCHES "^Lensmap v\\. ${version_pattern} ")
    message(FATAL_ERROR "the installed lensmap does not show its banner: ${console}")
endif()
set(path ${PREFIX}/${BINDIR}/lensdraft)
execute_process(COMMAND ${path} OUTPUT_VARIABLE console RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT console MATCHES "^Lensdraft v\\. ${version_pattern} ")
    message(FATAL_ERROR "the installed lensdraft does not show its banner: ${console}")
endif()
foreach(file README.md LICENSE copyright examples/demo.ls examples/level.zdf examples/demo-map.svg)
    if(NOT EXISTS ${PREFIX}/${DOCDIR}/${file})
        message(FATAL_ERROR "${file} is not installed as ${PREFIX}/${DOCDIR}/${file}")
    endif()
endforeach()
file(READ ${PREFIX}/${DOCDIR}/copyright copyright)
if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
   OR NOT copyright MATCHES "\nCopyright: [0-9]+ the Lensmith authors\nLicense: Expat\n"
   OR NOT copyright MATCHES "\n Permission is hereby granted[^\n]*\n"
   OR NOT copyright MATCHES "\n \\.\n THE SOFTWARE IS PROVIDED \"AS IS\"")
    message(FATAL_ERROR "the copyright file is not the licence in Debian's form:\n${copyright}")
endif()

# Each page by its file, as `man -l` opens it from another directory, and by its name.
list(APPEND programs lensmap lensdraft)
foreach(program IN LISTS programs)
    set(page ${PREFIX}/${MANDIR}/man1/${program}.1)
    if(NOT EXISTS ${page})
        message(FATAL_ERROR "the manual page of ${program} is not installed")
    endif()
    file(READ ${page} text)
    if(NOT text MATCHES "\n\\.TH [A-Z]+ 1 [^\n]*\"Lensmith ${version_pattern}\"")
        message(FATAL_ERROR "the manual page of ${program} does not name version ${version}")
    endif()
    if(MAN)
        foreach(how "-l;${page}" "-M;${PREFIX}/${MANDIR};${program}")
            execute_process(COMMAND ${CMAKE_COMMAND} -E env MANPAGER=cat MANWIDTH=80 ${MAN} ${how}
                            WORKING_DIRECTORY ${PREFIX}
                            OUTPUT_VARIABLE shown ERROR_VARIABLE errors RESULT_VARIABLE status)
            if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR NOT shown MATCHES "NAME\n[^\n]*${program}")
                message(FATAL_ERROR "man ${how} fails (${status}): ${errors}${shown}")
            endif()
        endforeach()
    endif()
endforeach()

file(READ ${BUILD_DIR}/linux-package/inputs.cmake text)
if(NOT text MATCHES "set\\(VERSION \"${version_pattern}\"\\)")
    message(FATAL_ERROR "the package metadata does not name version ${version}")
endif()

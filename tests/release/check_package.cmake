# Makes the packages of the build into a scratch directory, with the time of a commit in
# SOURCE_DATE_EPOCH as make package gives it, and checks that SHA256SUMS names them; unpacks
# the .deb with dpkg-deb -x and runs the programs from it; the .deb names the libraries the
# programs link against as its dependencies, holds them stripped, with the licence in
# Debian's form, the examples and every file the README links to, and the .tar.gz holds the
# same files. (reproducible_packages.sh packs them twice and compares.) Takes BUILD_DIR,
# INPUTS, SCRATCH, DPKG_DEB, READELF (empty without it), WITH_LENSTEST and SOURCE_DIR.
file(REMOVE_RECURSE ${SCRATCH})
foreach(script deb_package tarball_package)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1700000000
                            ${CMAKE_COMMAND} -D INPUTS=${INPUTS} -D OUT=${SCRATCH}
                            -P ${SOURCE_DIR}/cmake/${script}.cmake
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${script}.cmake failed (${status}): ${output}")
    endif()
endforeach()
file(GLOB packages RELATIVE ${SCRATCH} ${SCRATCH}/*.deb ${SCRATCH}/*.tar.gz)
execute_process(COMMAND ${CMAKE_COMMAND} -D DIR=${SCRATCH} -D VERSION=${VERSION}
                        -P ${SOURCE_DIR}/cmake/package_sums.cmake OUTPUT_QUIET)
file(READ ${SCRATCH}/SHA256SUMS sums)
foreach(package IN LISTS packages)
    file(SHA256 ${SCRATCH}/${package} sum)
    if(NOT sums MATCHES "(^|\n)${sum}  ${package}\n")
        message(FATAL_ERROR "SHA256SUMS does not give the sum of ${package}:\n${sums}")
    endif()
endforeach()

file(GLOB debs ${SCRATCH}/*.deb)
file(GLOB tarballs ${SCRATCH}/*.tar.gz)
list(LENGTH debs deb_count)
list(LENGTH tarballs tarball_count)
if(NOT deb_count EQUAL 1 OR NOT tarball_count EQUAL 1)
    message(FATAL_ERROR "cpack made ${debs} and ${tarballs}, not one .deb and one .tar.gz")
endif()

execute_process(COMMAND ${DPKG_DEB} -f ${debs} Package Depends OUTPUT_VARIABLE fields
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT fields MATCHES "Package: lensmith\n"
   OR NOT fields MATCHES "Depends: [^\n]*libc6 \\(>= [^\n]*libstdc\\+\\+6 \\(>= ")
    message(FATAL_ERROR "the .deb does not name the libraries the programs need:\n${fields}")
endif()

set(root ${SCRATCH}/root)
execute_process(COMMAND ${DPKG_DEB} -x ${debs} ${root} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x failed: ${status}")
endif()
# The README's links to files of its own lead to files the package holds beside it.
file(READ ${SOURCE_DIR}/README.md readme)
string(REGEX MATCHALL "\\]\\([^)#:]+" links "${readme}")
# The brackets go before the matches are taken as a list, where they would group elements.
string(REPLACE "](" "" links "${links}")
set(linked)
foreach(link IN LISTS links)
    list(APPEND linked usr/share/doc/lensmith/${link})
endforeach()
if(NOT linked MATCHES "docs/lensmap.md")
    message(FATAL_ERROR "no link of the README was found: ${links}")
endif()
set(files usr/bin/lensmith usr/bin/lensmap usr/share/man/man1/lensmith.1
          usr/share/man/man1/lensmap.1 usr/share/doc/lensmith/README.md
          usr/share/doc/lensmith/LICENSE usr/share/doc/lensmith/copyright
          usr/share/doc/lensmith/examples/demo.ls usr/share/doc/lensmith/examples/level.zdf)
if(WITH_LENSTEST)
    list(APPEND files usr/bin/lenstest usr/share/man/man1/lenstest.1)
endif()
list(APPEND files ${linked})
# Debian keeps the manual pages compressed.
foreach(file IN LISTS files)
    if(file MATCHES "/man1/")
        set(file ${file}.gz)
    endif()
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "the .deb holds no ${file}")
    endif()
endforeach()

# The programs carry no symbol table and no debugging information.
if(READELF)
    foreach(program lensmith lensmap lenstest)
        if(EXISTS ${root}/usr/bin/${program})
            execute_process(COMMAND ${READELF} -S -W ${root}/usr/bin/${program}
                            OUTPUT_VARIABLE sections)
            if(sections MATCHES "\\.symtab|\\.debug_")
                message(FATAL_ERROR "the .deb holds ${program} with its symbols:\n${sections}")
            endif()
        endif()
    endforeach()
endif()

# The unpacked programs on the bundled example write what the built lensmith writes.
execute_process(COMMAND ${BUILD_DIR}/lensmith demo.ls ${SCRATCH}/expected.cam level.zdf /T
                WORKING_DIRECTORY ${SOURCE_DIR}/examples OUTPUT_QUIET)
set(programs lensmith)
if(WITH_LENSTEST)
    list(APPEND programs lenstest)
endif()
foreach(program IN LISTS programs)
    execute_process(COMMAND ${root}/usr/bin/${program} demo.ls ${SCRATCH}/${program}.cam level.zdf /T
                    WORKING_DIRECTORY ${SOURCE_DIR}/examples
                    OUTPUT_VARIABLE console RESULT_VARIABLE status)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/expected.cam
                            ${SCRATCH}/${program}.cam
                    RESULT_VARIABLE different)
    if(NOT status EQUAL 0 OR different)
        message(FATAL_ERROR "the unpacked ${program} fails (${status}): ${console}")
    endif()
endforeach()
execute_process(COMMAND ${root}/usr/bin/lensmap demo.ls level.zdf ${SCRATCH}/map.svg /T
                WORKING_DIRECTORY ${SOURCE_DIR}/examples
                OUTPUT_VARIABLE console RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${SCRATCH}/map.svg)
    message(FATAL_ERROR "the unpacked lensmap fails (${status}): ${console}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${tarballs} OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
foreach(file IN LISTS files)
    string(REGEX REPLACE "^usr/" "" file ${file})
    if(NOT status EQUAL 0 OR NOT listing MATCHES "/${file}\n")
        message(FATAL_ERROR "the .tar.gz holds no ${file}:\n${listing}")
    endif()
endforeach()

# Root unpacking the .tar.gz gets files of root, whoever packed it.
execute_process(COMMAND tar --numeric-owner -tvzf ${tarballs} OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
string(REGEX MATCHALL "[^\n]+" entries "${listing}")
foreach(entry IN LISTS entries)
    if(NOT status EQUAL 0 OR NOT entry MATCHES "^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) 0/0 ")
        message(FATAL_ERROR "the .tar.gz holds an entry of another owner or mode: ${entry}")
    endif()
endforeach()

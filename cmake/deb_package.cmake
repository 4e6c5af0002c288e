# Makes the Debian package lensmith_VERSION_ARCH.deb in OUT (run with cmake -P): the installed
# files under /usr, the manual pages compressed, a changelog, the override of lintian's one
# objection that is wrong here, and the dependencies dpkg-shlibdeps finds in the programs.
# dpkg-deb packs them owned by root, in sorted order, with fixed modes and, with
# SOURCE_DATE_EPOCH set, that time.
#   cmake -D INPUTS=build/linux-package/inputs.cmake -D OUT=dir -P deb_package.cmake
foreach(variable INPUTS OUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${CMAKE_SCRIPT_MODE_FILE} needs -D ${variable}=...")
    endif()
endforeach()
include(${INPUTS})
include(${CMAKE_CURRENT_LIST_DIR}/package_tree.cmake)

set(work ${OUT}/deb-tree)
set(root ${work}/root)
InstallTree(${root} /usr)
set(docdir ${root}/usr/share/doc/lensmith)

# Debian keeps manual pages and changelogs compressed, without a name or time in the gzip.
function(Compress file)
    execute_process(COMMAND gzip -9 -n -f ${file} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot compress ${file}")
    endif()
endfunction()
file(GLOB pages ${root}/usr/share/man/man1/*.1)
foreach(page IN LISTS pages)
    Compress(${page})
endforeach()

# A package made from its own sources keeps one changelog, in Debian's form; its date is
# that of the commit.
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${docdir}/changelog
"lensmith (${VERSION}) unstable; urgency=medium

  * Lensmith ${VERSION}; README.md says what it does and how.

 -- ${MAINTAINER}  ${date}
")
Compress(${docdir}/changelog)

# lenstest is linked statically on purpose: it must behave alike wherever it runs, without
# the 32-bit libraries a 64-bit system seldom has.
if(LENSTEST_STATIC)
    file(WRITE ${root}/usr/share/lintian/overrides/lensmith
"# lenstest, the 32-bit build that is compared byte for byte with lensmith, is linked
# statically so that it runs the same on every system, with or without 32-bit libraries.
lensmith: statically-linked-binary [usr/bin/lenstest]
")
endif()

# The libraries the programs link against, as dpkg-shlibdeps names them; it reads the
# package's name from a debian/control of its own.
file(GLOB programs ${root}/usr/bin/*)
file(MAKE_DIRECTORY ${work}/shlibdeps/debian)
file(WRITE ${work}/shlibdeps/debian/control
     "Source: lensmith\n\nPackage: lensmith\nArchitecture: ${ARCHITECTURE}\n")
set(arguments)
foreach(program IN LISTS programs)
    list(APPEND arguments -e${program})
endforeach()
execute_process(COMMAND ${DPKG_SHLIBDEPS} -O ${arguments}
                WORKING_DIRECTORY ${work}/shlibdeps
                OUTPUT_VARIABLE depends ERROR_VARIABLE errors RESULT_VARIABLE failed)
if(failed OR NOT depends MATCHES "shlibs:Depends=([^\n]*)")
    message(FATAL_ERROR "dpkg-shlibdeps fails: ${errors}")
endif()
set(depends ${CMAKE_MATCH_1})

SettleTree(${root})

# The size in KiB, as dpkg counts it: each file rounded up.
SortedEntries(${root} entries)
set(kibibytes 0)
set(sums "")
foreach(entry IN LISTS entries)
    if(NOT IS_DIRECTORY ${root}/${entry})
        file(SIZE ${root}/${entry} size)
        math(EXPR kibibytes "${kibibytes} + (${size} + 1023) / 1024")
        file(MD5 ${root}/${entry} sum)
        string(APPEND sums "${sum}  ${entry}\n")
    endif()
endforeach()

# The long description, each line indented by a blank and no longer than 79 columns.
string(REPLACE " " ";" words "${DESCRIPTION}")
set(wrapped "")
set(line "")
foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line AND length GREATER 79)
        string(APPEND wrapped "${line}\n")
        set(line "")
    endif()
    string(APPEND line " ${word}")
endforeach()
string(APPEND wrapped "${line}")
file(MAKE_DIRECTORY ${root}/DEBIAN)
file(WRITE ${root}/DEBIAN/md5sums "${sums}")
file(WRITE ${root}/DEBIAN/control
"Package: lensmith
Version: ${VERSION}
Architecture: ${ARCHITECTURE}
Maintainer: ${MAINTAINER}
Installed-Size: ${kibibytes}
Depends: ${depends}
Section: ${SECTION}
Priority: optional
Homepage: ${HOMEPAGE}
Description: ${SUMMARY}
${wrapped}
")
SettleTree(${root}/DEBIAN)

set(deb ${OUT}/lensmith_${VERSION}_${ARCHITECTURE}.deb)
execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zxz --build ${root} ${deb}
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE errors)
if(failed)
    file(REMOVE ${deb})
    message(FATAL_ERROR "dpkg-deb cannot make ${deb}: ${errors}")
endif()
file(REMOVE_RECURSE ${work})
message(STATUS "Made ${deb}")

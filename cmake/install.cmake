# Installing: the programs, their manual pages, the README and the documents it links to, the
# licence and the examples under CMAKE_INSTALL_PREFIX, and the packages that `make package`
# makes of them. The version comes from project() alone.
include(GNUInstallDirs)

# lenstest's page is the page of lensmith, which names both programs. It is installed as a
# second copy rather than a .so request, which `man -l` would look up from the directory it
# is run in.
configure_file(man/lensmith.1.in ${CMAKE_BINARY_DIR}/man/lensmith.1 @ONLY)
configure_file(man/lensmith.1.in ${CMAKE_BINARY_DIR}/man/lenstest.1 @ONLY)
configure_file(man/lensmap.1.in ${CMAKE_BINARY_DIR}/man/lensmap.1 @ONLY)
configure_file(man/lensdraft.1.in ${CMAKE_BINARY_DIR}/man/lensdraft.1 @ONLY)

set(LENSMITH_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/lensmith)

install(TARGETS lensmith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/man/lensmith.1 ${CMAKE_BINARY_DIR}/man/lensmap.1
              ${CMAKE_BINARY_DIR}/man/lensdraft.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(LENSTEST_BUILT)
    install(TARGETS lenstest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_BINARY_DIR}/man/lenstest.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The licence, also in the form Debian reads from every package (debian/copyright): the
# terms of LICENSE from "Permission" on, each line indented by a blank and an empty line
# written " .".
file(READ LICENSE LENSMITH_LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${LENSMITH_LICENSE}")
set(LENSMITH_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${LENSMITH_LICENSE}" "Permission" terms_start)
string(SUBSTRING "${LENSMITH_LICENSE}" ${terms_start} -1 LENSMITH_LICENSE_TERMS)
string(STRIP "${LENSMITH_LICENSE_TERMS}" LENSMITH_LICENSE_TERMS)
string(REPLACE "\n\n" "\n.\n" LENSMITH_LICENSE_TERMS "${LENSMITH_LICENSE_TERMS}")
string(REPLACE "\n" "\n " LENSMITH_LICENSE_TERMS " ${LENSMITH_LICENSE_TERMS}")
configure_file(packaging/debian-copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)

# The documentation directory holds the README and the licence and the files every package
# carries as they are: a file appended to LENSMITH_SHIPPED_FILES travels with the .deb, the
# .tar.gz and the Windows archive (where the README and the licence are texts of their own).
set(LENSMITH_SHIPPED_FILES)
install(FILES README.md LICENSE ${CMAKE_BINARY_DIR}/copyright ${LENSMITH_SHIPPED_FILES}
        DESTINATION ${LENSMITH_DOCDIR})
# The bundled example, to try the programs on and to start an area file from.
set(LENSMITH_EXAMPLES demo.ls level.zdf demo-map.svg demo-map.png demo-page.png)
list(TRANSFORM LENSMITH_EXAMPLES PREPEND ${PROJECT_SOURCE_DIR}/examples/)
install(FILES ${LENSMITH_EXAMPLES} DESTINATION ${LENSMITH_DOCDIR}/examples)

# The further documentation the README links to, in docs/ beside it.
install(FILES docs/lensmap.md docs/design.md docs/studio.png DESTINATION ${LENSMITH_DOCDIR}/docs)

# The packages for Linux, made by cmake/deb_package.cmake and cmake/tarball_package.cmake
# from an install of the build with the settings below, so that the test of the packages makes
# them from the same inputs. The .deb needs dpkg-deb, and dpkg-shlibdeps (Debian's dpkg-dev)
# to find the libraries the programs really link against and name their packages as its
# dependencies.
find_program(LENSMITH_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(LENSMITH_DPKG_DEB dpkg-deb)
find_program(LENSMITH_DPKG dpkg)
if(LENSMITH_DPKG_SHLIBDEPS AND LENSMITH_DPKG_DEB AND LENSMITH_DPKG)
    set(LENSMITH_DEB_BUILT ON)
    execute_process(COMMAND ${LENSMITH_DPKG} --print-architecture
                    OUTPUT_VARIABLE LENSMITH_DEB_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
    message(WARNING "dpkg-deb or dpkg-shlibdeps is missing, so make package makes no .deb. "
                    "On Debian, install dpkg-dev.")
    set(LENSMITH_DEB_BUILT OFF)
endif()
# Installing for a package installs what `programs` built, not every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(lenstest_static OFF)
if(LENSTEST_BUILT AND LENSTEST_STATIC_WORKS)
    set(lenstest_static ON)
endif()
set(LENSMITH_PACKAGE_INPUTS ${CMAKE_BINARY_DIR}/linux-package/inputs.cmake)
file(CONFIGURE OUTPUT ${LENSMITH_PACKAGE_INPUTS} @ONLY CONTENT [[
set(BUILD_DIR "@CMAKE_BINARY_DIR@")
set(VERSION "@PROJECT_VERSION@")
set(ARCHITECTURE "@LENSMITH_DEB_ARCHITECTURE@")
set(MAINTAINER "the Lensmith authors <authors@lensmith.org>")
set(HOMEPAGE "@PROJECT_HOMEPAGE_URL@")
set(SECTION video)
set(SUMMARY "@PROJECT_DESCRIPTION@")
set(DESCRIPTION "lensmith reads a recorded game demo in its decompiled text form and an area file of the level, and writes the camera script that the ReMaic demo camera player plays back over the demo. lensmap draws what that script does as a picture; lensdraft drafts a first area file from the demos of a level.")
set(LENSTEST_STATIC "@lenstest_static@")
set(DPKG_DEB "@LENSMITH_DPKG_DEB@")
set(DPKG_SHLIBDEPS "@LENSMITH_DPKG_SHLIBDEPS@")
]])

# What `make install` and `make package` build: the programs and nothing else.
add_custom_target(programs)
add_dependencies(programs lensmith)
if(LENSTEST_BUILT)
    add_dependencies(programs lenstest)
endif()

# The checksums of the packages made, which make package writes last.
add_custom_target(package-sums
    COMMAND ${CMAKE_COMMAND} -D DIR=${CMAKE_BINARY_DIR} -D VERSION=${PROJECT_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/package_sums.cmake
    VERBATIM)

add_custom_target(package-tarball
    COMMAND ${CMAKE_COMMAND} -D INPUTS=${LENSMITH_PACKAGE_INPUTS} -D OUT=${CMAKE_BINARY_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/tarball_package.cmake
    VERBATIM)
add_dependencies(package-tarball programs)
if(LENSMITH_DEB_BUILT)
    add_custom_target(package-deb
        COMMAND ${CMAKE_COMMAND} -D INPUTS=${LENSMITH_PACKAGE_INPUTS} -D OUT=${CMAKE_BINARY_DIR}
                -P ${PROJECT_SOURCE_DIR}/cmake/deb_package.cmake
        VERBATIM)
    add_dependencies(package-deb programs)
else()
    add_custom_target(package-deb
        COMMAND ${CMAKE_COMMAND} -E echo
                "Warning: no .deb is made: it needs dpkg-deb and dpkg-shlibdeps (see the warnings of cmake)."
        VERBATIM)
endif()

# Installing: the programs, their manual pages, the README, the licence and the examples under
# CMAKE_INSTALL_PREFIX, and the packages that `make package` makes of them. The version comes
# from project() alone.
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

# Packing installs what `programs` built; without this, cpack would build every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_PACKAGE_NAME lensmith)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Lensmith authors")
set(CPACK_PACKAGE_CONTACT "the Lensmith authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_GENERATOR TGZ)
# The programs are packed without their symbols, and every file with the time of the commit
# when SOURCE_DATE_EPOCH gives it (make package does), so that two packs are the same bytes.
set(CPACK_STRIP_FILES ON)
# The .deb needs dpkg-deb, and dpkg-shlibdeps (Debian's dpkg-dev) to find the libraries the
# programs really link against and name their packages as its dependencies.
find_program(LENSMITH_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(LENSMITH_DPKG_DEB dpkg-deb)
if(LENSMITH_DPKG_SHLIBDEPS AND LENSMITH_DPKG_DEB)
    list(APPEND CPACK_GENERATOR DEB)
    set(LENSMITH_DEB_BUILT ON)
else()
    message(WARNING "dpkg-deb or dpkg-shlibdeps is missing, so make package makes no .deb. "
                    "On Debian, install dpkg-dev.")
    set(LENSMITH_DEB_BUILT OFF)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION "lensmith reads a recorded game demo in its decompiled text \
form and an area file of the level, and writes the camera script that the ReMaic demo \
camera player plays back over the demo. lensmap draws what that script does as a picture; \
lensdraft drafts a first area file from the demos of a level.")
include(CPack)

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

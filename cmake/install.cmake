# Installing: the programs, their manual pages and the README under CMAKE_INSTALL_PREFIX, and
# the packages that `make package` makes of them. The version comes from project() alone.
include(GNUInstallDirs)

# lenstest's page is the page of lensmith, which names both programs. It is installed as a
# second copy rather than a .so request, which `man -l` would look up from the directory it
# is run in.
configure_file(man/lensmith.1.in ${CMAKE_BINARY_DIR}/man/lensmith.1 @ONLY)
configure_file(man/lensmith.1.in ${CMAKE_BINARY_DIR}/man/lenstest.1 @ONLY)
configure_file(man/lensmap.1.in ${CMAKE_BINARY_DIR}/man/lensmap.1 @ONLY)

set(LENSMITH_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/lensmith)

install(TARGETS lensmith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/man/lensmith.1 ${CMAKE_BINARY_DIR}/man/lensmap.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(LENSTEST_BUILT)
    install(TARGETS lenstest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_BINARY_DIR}/man/lenstest.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES README.md DESTINATION ${LENSMITH_DOCDIR})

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
camera player plays back over the demo. lensmap draws what that script does as a picture.")
include(CPack)

# What `make install` and `make package` build: the programs and nothing else.
add_custom_target(programs)
add_dependencies(programs lensmith)
if(LENSTEST_BUILT)
    add_dependencies(programs lenstest)
endif()

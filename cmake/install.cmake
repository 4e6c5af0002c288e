# Installing: the programs and the manual page under CMAKE_INSTALL_PREFIX, and the package
# metadata. The version comes from project() alone.
include(GNUInstallDirs)

configure_file(man/lensmith.1.in ${CMAKE_BINARY_DIR}/man/lensmith.1 @ONLY)

install(TARGETS lensmith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/man/lensmith.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(LENSTEST_BUILT)
    install(TARGETS lenstest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES man/lenstest.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME lensmith)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Lensmith authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_GENERATOR TGZ)
include(CPack)

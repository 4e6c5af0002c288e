# Makes the packages of the build into a scratch directory, unpacks the .deb there with
# dpkg-deb -x and runs the programs from it; the .deb names the libraries the programs link
# against as its dependencies, and the .tar.gz holds the same files.
# Takes BUILD_DIR, SCRATCH, DPKG_DEB, WITH_LENSTEST and SOURCE_DIR.
file(REMOVE_RECURSE ${SCRATCH})
get_filename_component(cmake_dir ${CMAKE_COMMAND} DIRECTORY)
execute_process(COMMAND ${cmake_dir}/cpack --config ${BUILD_DIR}/CPackConfig.cmake
                        -G "DEB;TGZ" -B ${SCRATCH}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack failed (${status}): ${output}")
endif()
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
set(files usr/bin/lensmith usr/bin/lensmap usr/share/man/man1/lensmith.1
          usr/share/man/man1/lensmap.1 usr/share/doc/lensmith/README.md)
if(WITH_LENSTEST)
    list(APPEND files usr/bin/lenstest usr/share/man/man1/lenstest.1)
endif()
foreach(file IN LISTS files)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "the .deb holds no ${file}")
    endif()
endforeach()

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

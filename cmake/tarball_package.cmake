# Makes lensmith-VERSION-Linux.tar.gz in OUT (run with cmake -P): the installed files in one
# folder of that name, every entry owned by 0:0 by number, with fixed modes, sorted by name
# and, with SOURCE_DATE_EPOCH set, that time; gzip records no name or time.
#   cmake -D INPUTS=build/linux-package/inputs.cmake -D OUT=dir -P tarball_package.cmake
foreach(variable INPUTS OUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${CMAKE_SCRIPT_MODE_FILE} needs -D ${variable}=...")
    endif()
endforeach()
include(${INPUTS})
include(${CMAKE_CURRENT_LIST_DIR}/package_tree.cmake)

set(name lensmith-${VERSION}-Linux)
set(work ${OUT}/tarball-tree)
InstallTree(${work}/root /)
file(REMOVE_RECURSE ${work}/${name})
file(RENAME ${work}/root ${work}/${name})
SettleTree(${work}/${name})
set(tarball ${OUT}/${name}.tar.gz)
execute_process(COMMAND tar --create --format=gnu --sort=name --owner=0 --group=0
                            --numeric-owner --file=- ${name}
                COMMAND gzip -9 -n
                WORKING_DIRECTORY ${work} OUTPUT_FILE ${tarball}
                RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
    file(REMOVE ${tarball})
    message(FATAL_ERROR "cannot make ${tarball} (${statuses})")
endif()
file(REMOVE_RECURSE ${work})
message(STATUS "Made ${tarball}")

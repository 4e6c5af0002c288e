# What the packages share (included by the scripts that make them): installing the build into
# a folder, and giving every file in it what makes two packs of it the same bytes whoever
# makes them, wherever and under whatever umask and locale.
# Messages of the tools in one language, whatever the builder's; names compare as bytes.
set(ENV{LC_ALL} C)
set(ENV{TZ} UTC0)

# Installs the build's files under prefix into root (the programs without their symbols).
function(InstallTree root prefix)
    file(REMOVE_RECURSE ${root})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root}
                            ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --strip
                    RESULT_VARIABLE failed OUTPUT_QUIET)
    if(failed)
        message(FATAL_ERROR "cannot install ${BUILD_DIR} into ${root}")
    endif()
endfunction()

# Every directory 0755, every program 0755 and every other file 0644, whatever the umask
# made them; and, when SOURCE_DATE_EPOCH is set, every time that of the commit.
function(SettleTree root)
    execute_process(COMMAND chmod -R u=rwX,go=rX ${root} RESULT_VARIABLE failed)
    if(NOT failed AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
        execute_process(COMMAND find ${root} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
                        RESULT_VARIABLE failed)
    endif()
    if(failed)
        message(FATAL_ERROR "cannot set the modes and times of ${root}")
    endif()
endfunction()

# The names of every file and directory under root, relative to it and sorted as bytes.
function(SortedEntries root result)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
    list(SORT entries)
    set(${result} ${entries} PARENT_SCOPE)
endfunction()

# lensdraft.wasm under node against lensdraft: the same console bytes, exit status and file
# bytes for drafts and placed cameras of the example, their refusals among them.
# Run with cmake -P, with NATIVE, RUNNER (the module's script), SOURCE and WORK.
set(demo ${SOURCE}/examples/demo.ls)
set(level ${SOURCE}/examples/level.zdf)
set(cases
    "draft demo.ls out.zdf"
    "hall demo.ls out.zdf --place level.zdf 5"
    "corridor demo.ls out.zdf --place level.zdf 6"
    "court demo.ls out.zdf --place level.zdf 10"
    "cellar demo.ls out.zdf --place level.zdf 14"
    "comment_row demo.ls out.zdf --place level.zdf 3"
    "never_entered demo.ls out.zdf --place level.zdf 14 /E2"
    "usage demo.ls")
foreach(case IN LISTS cases)
    separate_arguments(parts UNIX_COMMAND "${case}")
    list(POP_FRONT parts name)
    foreach(side native wasm)
        set(dir ${WORK}/${name}/${side})
        file(REMOVE_RECURSE ${dir})
        file(MAKE_DIRECTORY ${dir})
        file(COPY ${demo} ${level} DESTINATION ${dir})
        if(side STREQUAL "native")
            set(program ${NATIVE})
        else()
            set(program ${RUNNER})
        endif()
        execute_process(COMMAND ${program} ${parts} WORKING_DIRECTORY ${dir}
                        OUTPUT_VARIABLE console_${side} RESULT_VARIABLE status_${side})
        set(file_${side} "(none)")
        if(EXISTS ${dir}/out.zdf)
            file(READ ${dir}/out.zdf file_${side} HEX)
        endif()
    endforeach()
    string(REPLACE "lensdraft.wasm" "lensdraft" console_wasm "${console_wasm}")
    if(NOT status_native STREQUAL status_wasm OR NOT console_native STREQUAL console_wasm
       OR NOT file_native STREQUAL file_wasm)
        message(FATAL_ERROR "${name}: lensdraft.wasm differs from lensdraft\n"
                "status ${status_native} / ${status_wasm}\n${console_native}\n---\n${console_wasm}")
    endif()
    if(name MATCHES "^(draft|hall|cellar)$" AND file_native STREQUAL "(none)")
        message(FATAL_ERROR "${name}: nothing was written\n${console_native}")
    endif()
endforeach()

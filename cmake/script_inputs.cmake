# The start of a packaging script run with cmake -P (included by the scripts that make the
# packages): the variables it must be given with -D, and the build's settings for it, which
# the file named by INPUTS sets.
macro(ReadScriptInputs)
    foreach(variable ${ARGN})
        if(NOT DEFINED ${variable})
            message(FATAL_ERROR "${CMAKE_SCRIPT_MODE_FILE} needs -D ${variable}=...")
        endif()
    endforeach()
    include(${INPUTS})
endmacro()

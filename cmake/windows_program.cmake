# The Windows build of one processor: lensmith.exe for x86-64, lenstest.exe for 32-bit x86
# with SSE2 arithmetic as lenstest has everywhere. Both are linked statically, so that each
# runs alone on a clean Windows.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
    # The runtime libraries come compiled for the x87 (the number reading of from_chars among
    # them). MinGW's start-up sets the x87 to 64-bit mantissas unless CRT_fp8.o is linked,
    # which gives it the precision of a double, so that their arithmetic rounds once.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=CRT_fp8.o
                    OUTPUT_VARIABLE LENSMITH_MINGW_FP8 OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${LENSMITH_MINGW_FP8}" OR NOT EXISTS "${LENSMITH_MINGW_FP8}")
        message(FATAL_ERROR "lenstest.exe needs CRT_fp8.o of MinGW-w64, which is missing")
    endif()
    lensmith_program(lenstest
        COMPILE_OPTIONS -msse2 -mfpmath=sse
        LINK_OPTIONS -static ${LENSMITH_MINGW_FP8})
else()
    lensmith_program(lensmith LINK_OPTIONS -static)
endif()

# The Windows build of one processor: lensmith.exe for x86-64, lenstest.exe for 32-bit x86
# with SSE2 arithmetic as lenstest has everywhere. Both are linked statically, so that each
# runs alone on a clean Windows.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
    lensmith_program(lenstest COMPILE_OPTIONS -msse2 -mfpmath=sse LINK_OPTIONS -static)
else()
    lensmith_program(lensmith LINK_OPTIONS -static)
endif()

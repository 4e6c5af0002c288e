# The WebAssembly build: lensmith.wasm, lensmap.wasm and lensdraft.wasm, modules that imports the WASI system interface alone
# and nothing else, with the C++ exceptions of WebAssembly itself. Emscripten's libc++ lacks
# the floating-point to_chars and from_chars, so the number texts go through the C library.
# WebAssembly's 128-bit SIMD stands in for SSE2, whose intrinsics Emscripten maps onto it, so
# the line-end marks and the digit words take the path they take on x86. Its C library's
# memchr goes a word of 4 bytes at a time, so the marks look for Ctrl-Z in their own pass.
# Emscripten's libc++ declares its string and stream templates extern, so that every append
# to a std::string is a call into the library, never inlined: the page's data of a million
# areas makes about a hundred million of them. Without the extern declarations they are instantiated here,
# and inlined as in the native build (the module grows by about 6 %).
set(wasm_compile_options -fwasm-exceptions -DLENSMITH_NO_FLOAT_CHARCONV -msimd128 -msse2
                         -DLENSMITH_ONE_PASS_LINE_ENDS -D_LIBCPP_DISABLE_EXTERN_TEMPLATE)
# The memory grows as the run needs it, up to all that a 32-bit module can address; a request
# beyond that fails as an allocation does on the other systems.
# Emscripten's own list of WASI calls lacks some that the platform layer makes (path_open
# among them); they stay imports of the module, as every WASI call is, and the tests run the
# module on hosts that offer WASI alone.
set(wasm_link_options -fwasm-exceptions -sSTANDALONE_WASM -sALLOW_MEMORY_GROWTH
                      -sMAXIMUM_MEMORY=4GB -sERROR_ON_UNDEFINED_SYMBOLS=0
                      -sWARN_ON_UNDEFINED_SYMBOLS=0)
# V8 runs a function in its quick first-tier code until the function is called again, and
# Binaryen inlines every function that has one caller, whatever its size: the block loop
# would end up inside the run's one call and never leave that tier. Large functions with one
# caller stay functions of their own.
list(APPEND wasm_link_options -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=100)
lensmith_program(lensmith
    COMPILE_OPTIONS ${wasm_compile_options} LINK_OPTIONS ${wasm_link_options})
set_target_properties(lensmith PROPERTIES SUFFIX .wasm)

# lensmap.wasm, from lensmap's own sources over the same library. A module cannot hold
# itself, so the studio lensmap.wasm writes has no module and says so.
set(LENSMAP_WASM_MODULE "")
include(cmake/lensmap.cmake)
set_target_properties(lensmap PROPERTIES SUFFIX .wasm)

# lensdraft.wasm, from lensdraft's own sources over lensmap's: the studio runs it for its
# placed cameras and its drafts, so they are lensdraft's bytes.
include(cmake/lensdraft.cmake)
set_target_properties(lensdraft PROPERTIES SUFFIX .wasm)

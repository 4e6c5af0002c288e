# The commands that set up everything on a fresh machine:
#   make run                 builds lensmith alone and runs it on the bundled example
#   make test                builds everything and runs every test, once as built and
#                            once with AddressSanitizer and UBSan (in $(BUILD)-asan)
#   make windows             builds lensmith.exe and lenstest.exe for Windows with MinGW-w64
#                            (in $(BUILD)/windows-x86_64 and $(BUILD)/windows-i686)
#   make wasm                builds lensmith.wasm for WebAssembly with Emscripten (in
#                            $(BUILD)/wasm)
#   make install PREFIX=dir  installs lensmith, lenstest (when it was built), lensmap, their
#                            manual pages and the README under dir (without PREFIX, under
#                            the build's CMAKE_INSTALL_PREFIX)
#   make package             builds the programs and packs them in $(BUILD): a .deb, a .tar.gz
#                            and, where the Windows programs are built, their .zip
#   make map                 draws the bundled example with lensmap (SVG and PNG, and the
#                            page, examples/demo-page.html, with its screenshot taken by
#                            headless chromium)
#   make bench               runs the benchmark (bench/README.md)
#   make fuzz-long           the long fuzzing campaign on six cores (fuzz/README.md), which
#                            adds what it finds to fuzz/corpus
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?=

# CMake's build runs make inside this one; without this each of its steps would print
# "Entering directory" lines around CMake's own progress.
MAKEFLAGS += --no-print-directory

.PHONY: all configure run map test windows wasm install package bench fuzz-long clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

run: configure
	cmake --build $(BUILD) -j $(JOBS) --target lensmith
	cd examples && ../$(BUILD)/lensmith demo.ls ../$(BUILD)/demo.cam level.zdf /T
	@echo "CAM file written to $(BUILD)/demo.cam"

map: configure
	cmake --build $(BUILD) -j $(JOBS) --target lensmap
	cd examples && ../$(BUILD)/lensmap demo.ls level.zdf demo-map.svg /T
	rsvg-convert -f png -o examples/demo-map.png examples/demo-map.svg
	cd examples && ../$(BUILD)/lensmap demo.ls level.zdf demo-page.html /T
	tools/page_screenshot.sh examples/demo-page.html '#t=7.25' examples/demo-page.png

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD)-asan -DLENSMITH_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j $(JOBS)
	ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS)

windows: configure
	cmake --build $(BUILD) -j $(JOBS) --target windows

wasm: configure
	cmake --build $(BUILD) -j $(JOBS) --target wasm

install: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs
	cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

package: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs
	cd $(BUILD) && cpack
	cmake --build $(BUILD) -j $(JOBS) --target package-windows

bench: all
	BUILD=$(BUILD) bench/run.sh

fuzz-long:
	JOBS=$(JOBS) fuzz/run.sh --long

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz

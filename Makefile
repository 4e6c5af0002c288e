# The commands that set up everything on a fresh machine:
#   make run                 builds lensmith alone and runs it on the bundled example
#   make test                builds everything and runs every test, once as built and
#                            once with AddressSanitizer and UBSan (in $(BUILD)-asan)
#   make quick               for the edit-compile loop: builds what make test builds first
#                            (all but the sanitizer build, the Windows and WebAssembly
#                            programs included where their compilers are), then runs the
#                            tests that take seconds: not those labelled slow, nor those
#                            named in QUICK_LEAVES_OUT below
#   make windows             builds lensmith.exe and lenstest.exe for Windows with MinGW-w64
#                            (in $(BUILD)/windows-x86_64 and $(BUILD)/windows-i686)
#   make wasm                builds lensmith.wasm, lensmap.wasm and lensdraft.wasm with
#                            Emscripten (in $(BUILD)/wasm)
#   make install PREFIX=dir  installs lensmith, lenstest (when it was built), lensmap,
#                            lensdraft, their manual pages and the README under dir (without PREFIX, under
#                            the build's CMAKE_INSTALL_PREFIX)
#   make package             builds the programs and packs them in $(BUILD): a .deb, a .tar.gz
#                            and, where the Windows programs and mandoc are there, their .zip
#                            (else it warns and makes none), with SHA256SUMS beside them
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
# The packages take every file's time from the last commit (unless SOURCE_DATE_EPOCH is
# given), so that packing the same commit twice gives the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)

# CMake's build runs make inside this one; without this each of its steps would print
# "Entering directory" lines around CMake's own progress.
MAKEFLAGS += --no-print-directory

# The tests make quick leaves out besides those labelled slow: the programs under wine and
# lensmith.wasm under node, the page in the browser, the runs of thousands of stops, faults,
# paths and generated demos, the inputs of gigabytes, and the packages.
QUICK_LEAVES_OUT = \.exe$$|\.wasm$$|^wine_prefix$$|PageInBrowser|^StopRequests\.|^FaultInjection\.|^run_control_tests\.|^LinePaths\.|equivalence|^PathsAgree|^BigInputs\.|^package_

# Runs the tests of the build directory $(1) (ctest's further arguments in $(2)), then names
# every skipped test with the reason it gave; the status is ctest's.
define run_tests
	ctest --test-dir $(1) --output-on-failure -j $(JOBS) --output-junit tests.xml $(2); \
	status=$$?; cmake -D JUNIT=$(1)/tests.xml -P cmake/skipped_tests.cmake; exit $$status
endef

.PHONY: all configure run map test quick windows wasm install package bench fuzz-long clean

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
	$(call run_tests,$(BUILD))
	cmake -S . -B $(BUILD)-asan -DLENSMITH_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j $(JOBS)
	$(call run_tests,$(BUILD)-asan)

quick: all
	$(call run_tests,$(BUILD),-LE slow -E '$(QUICK_LEAVES_OUT)')

windows: configure
	cmake --build $(BUILD) -j $(JOBS) --target windows

wasm: configure
	cmake --build $(BUILD) -j $(JOBS) --target wasm

install: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs
	cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

ifneq ($(SOURCE_DATE_EPOCH),)
package: export SOURCE_DATE_EPOCH := $(SOURCE_DATE_EPOCH)
endif
package: configure
	cmake --build $(BUILD) -j $(JOBS) --target package-deb package-tarball
	cmake --build $(BUILD) -j $(JOBS) --target package-windows
	cmake --build $(BUILD) --target package-sums

bench: all
	BUILD=$(BUILD) bench/run.sh

fuzz-long:
	JOBS=$(JOBS) fuzz/run.sh --long

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz

# The commands that set up everything on a fresh machine:
#   make run                 builds Lensmith and runs it on the bundled example
#   make test                builds everything and runs every test
#   make install PREFIX=dir  installs lensmith, lenstest and the manual page under dir
#                            (without PREFIX, under the build's CMAKE_INSTALL_PREFIX)
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?=

.PHONY: all run test install clean

all:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: all
	cd examples && ../$(BUILD)/lensmith demo.ls ../$(BUILD)/demo.cam level.zdf /T
	@echo "CAM file written to $(BUILD)/demo.cam"

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: all
	cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

clean:
	rm -rf $(BUILD)

# The two commands that set up everything on a fresh machine:
#   make run    builds Lensmith and runs it on the bundled example
#   make test   builds everything and runs every test
#   make bench  builds everything and runs the benchmark (bench/README.md)
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all run test bench clean

all:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: all
	cd examples && ../$(BUILD)/lensmith demo.ls ../$(BUILD)/demo.cam level.zdf /T
	@echo "CAM file written to $(BUILD)/demo.cam"

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: all
	BUILD=$(BUILD) bench/run.sh

clean:
	rm -rf $(BUILD)

# The two commands that set up everything on a fresh machine:
#   make run    builds Lensmith and runs it on the bundled example
#   make test   builds everything and runs every test, once as built and once more with
#               AddressSanitizer and UndefinedBehaviorSanitizer (in $(BUILD)-asan)
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all run test clean

all:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: all
	cd examples && ../$(BUILD)/lensmith demo.ls ../$(BUILD)/demo.cam level.zdf /T
	@echo "CAM file written to $(BUILD)/demo.cam"

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD)-asan -DLENSMITH_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j $(JOBS)
	ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz

# The two commands that set up everything on a fresh machine:
#   make run    builds Lensmith and runs it on the bundled example
#   make test   builds everything and runs every test
# and one more:
#   make map    draws the bundled example with lensmap (SVG, and PNG through rsvg-convert)
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all run map test clean

all:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: all
	cd examples && ../$(BUILD)/lensmith demo.ls ../$(BUILD)/demo.cam level.zdf /T
	@echo "CAM file written to $(BUILD)/demo.cam"

map: all
	cd examples && ../$(BUILD)/lensmap demo.ls level.zdf demo-map.svg /T
	rsvg-convert -f png -o examples/demo-map.png examples/demo-map.svg

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

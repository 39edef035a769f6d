# Entry points: `make play` builds everything and starts the game, `make test` builds and runs the suite.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
CTEST_ARGS ?=

.PHONY: all deps configure build play test test-asan bench clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	cd $(BUILD)/game && ./sandkeep

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder.
# The script checks read what the (unsanitized) build tools wrote, so they run in `make test` only.
test-asan:
	@$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_FLAGS="-DSANDKEEP_SANITIZE=ON" \
	  CTEST_ARGS="-E '^script[.]'"

bench: build
	$(BUILD)/bench/sandkeep-bench

clean:
	rm -rf build build-asan

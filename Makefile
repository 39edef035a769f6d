# Entry points: `make play` builds everything and starts the game, `make test` builds and runs the suite.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
CTEST_ARGS ?=
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-rel
WIN_BUILD ?= build-win
# ccache (when installed) reuses compiles across checkouts of the tree in other folders: paths
# below the tree are hashed relative to it.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

.PHONY: all deps configure build play test test-asan bench prove windows test-windows clean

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

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder,
# built by clang with the file readers' fuzzers, each of which gets a short run (ctest fuzz.NAME).
# The script checks read what the (unsanitized) build tools wrote, so they run in `make test` only.
# A sanitizer build folder that another compiler configured is started afresh.
test-asan:
	@if [ -f $(ASAN_BUILD)/CMakeCache.txt ] && \
	  ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' $(ASAN_BUILD)/CMakeCache.txt; then \
	  rm -rf $(ASAN_BUILD); fi
	@$(MAKE) --no-print-directory test BUILD=$(ASAN_BUILD) CTEST_ARGS="-E '^script[.]'" \
	  CMAKE_FLAGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSANDKEEP_SANITIZE=ON -DSANDKEEP_FUZZ=ON"

# The benchmarks in a Release build of their own, three runs of each (the table takes the
# medians), then the table of figures, goals and ratios.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target sandkeep-bench
	$(BENCH_BUILD)/bench/sandkeep-bench --benchmark_repetitions=3 \
	  --benchmark_report_aggregates_only=true \
	  --benchmark_out=$(BENCH_BUILD)/bench.json --benchmark_out_format=json
	@python3 scripts/bench-table.py $(BENCH_BUILD)/bench.json

# The proof of every shipped level and tutorial (scripts/prove.py): the route search's analysis
# of each, its table, and a failure when a level has no route. PROVE_ARGS=--readme writes the
# table into levels/README.md.
prove: build
	@python3 scripts/prove.py $(BUILD) --jobs $(JOBS) --json $(BUILD)/proof.json $(PROVE_ARGS)

# The Windows game, cross-built with MinGW-w64: its libraries come from Debian's source packages,
# built once into a cache outside the tree (scripts/win-deps.sh); the data files from the Linux
# build. Makes $(WIN_BUILD)/game/ and $(WIN_BUILD)/sandkeep-ruzo-VERSION-windows.zip.
windows: build
	@scripts/install-deps.sh --windows
	@deps="$$(JOBS=$(JOBS) scripts/win-deps.sh | tail -n 1)" && \
	  cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANDKEEP_WIN_DEPS="$$deps" \
	    -DSANDKEEP_NATIVE_BUILD=$(abspath $(BUILD)) >/dev/null
	@cmake --build $(WIN_BUILD) -j $(JOBS)
	@echo "The Windows game: $(WIN_BUILD)/game/ and" $(WIN_BUILD)/*-windows.zip

# The Windows game run under Wine: the headless runs, every solution, a movie of level 1, the zip,
# a screenshot of sandkeep.exe's main menu under Xvfb, and the file layer's Windows tests.
test-windows: windows
	cd $(WIN_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-asan build-rel build-win

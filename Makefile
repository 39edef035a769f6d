# Entry points: `make play` builds everything and starts the game, `make test` builds and runs the suite.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
CTEST_ARGS ?=
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-rel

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

clean:
	rm -rf build build-asan build-rel

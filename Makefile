# The everyday commands. Each installs what is missing first.
.PHONY: run test qa build setup bench-setup bench clean build-asan test-asan fuzz color-check tooltip-check format-check

JOBS ?= $(shell nproc)

# Worktrees and fresh clones share one compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

setup:
	@bash scripts/setup.sh

# A build folder configured for another compiler (GCC before the move to Clang) starts afresh.
build/dev/build.ninja: CMakeLists.txt CMakePresets.json | setup
	@if [ -f build/dev/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++-16' build/dev/CMakeCache.txt; then \
		echo "build/dev was configured for another compiler; configuring it afresh"; rm -rf build/dev; fi
	cmake --preset dev

build: setup build/dev/build.ninja
	cmake --build build/dev -j $(JOBS)

run: build
	bash scripts/run.sh

# make qa ROUTES=home,tasks SIZE=1440x900 QA_LANG=en OUT=build/qa: pictures of screens, headless.
# TV_BOARD=<name> (also for make run): the sample server answers every TV board key from
# tools/sample_server/data/tv_boards/<name>.json.
# QA_WORK_HABITS=1: an interactive work-habit run (the consent dialog over the first route).
# BRISEL_SAMPLE_NOW=2027-01-01T18:35:00+09:00 (also for make run): the sample server's clock
# stands at that time, so pictures show the company's day at a given hour; the program, run
# against the sample (BRISEL_DEV_HOSTS on this machine), starts the televisions' header clocks
# there too (`KWallClock`).
qa: build
	bash scripts/qa.sh

# Refuses colour literals in app/ outside the theme and the area style headers.
color-check:
	@bash scripts/check_colors.sh

# Refuses a tool tip that shows a server text unescaped (Qt reads tool tips as rich text).
tooltip-check:
	@bash scripts/check_tooltips.sh

test: build
	ctest --test-dir build/dev --output-on-failure -j $(JOBS)

# make bench: every benchmark built optimised (Clang -O2, own folder build/bench), run
# BENCH_REPEAT times (default 5) and reported in one table against the goals beside each,
# bench/<name>.goals.json (median and p95 of the repetitions, the comparison run in the same
# process, ratio, goal, pass), also written to build/bench/report.json. BENCH=web_menu,scrub builds and runs only those.
BENCH ?=
BENCH_REPEAT ?= 5
comma := ,
build/bench/build.ninja: CMakeLists.txt CMakePresets.json | setup
	cmake --preset bench

bench-setup:
	@bash scripts/setup.sh bench

bench: bench-setup build/bench/build.ninja
	cmake --build build/bench -j $(JOBS) --target $(if $(BENCH),$(subst $(comma), ,$(BENCH)),brisel_benchmarks)
	python3 scripts/bench.py --build build/bench --repeat $(BENCH_REPEAT) $(if $(BENCH),--bench $(BENCH))

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (own folder build/asan).
build/asan/build.ninja: CMakeLists.txt CMakePresets.json | setup
	cmake --preset asan

build-asan: setup build/asan/build.ninja
	cmake --build build/asan -j $(JOBS)

test-asan: build-asan
	ctest --test-dir build/asan --output-on-failure -j $(JOBS)

# make fuzz FUZZ_S=10: every fuzz/<name>.cpp target for FUZZ_S seconds over fuzz/corpus/<name>/.
FUZZ_S ?= 30
fuzz: build-asan
	bash scripts/fuzz.sh build/asan $(FUZZ_S)

# Fails when a C++ source is not formatted as .clang-format says (changes nothing).
format-check: setup
	@bash scripts/format-check.sh

clean:
	rm -rf build

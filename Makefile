# The two commands of the README:
#   make run    set up, build and start the program
#   make check  set up, build and run every test, headless: once in the
#               normal build and once built with AddressSanitizer,
#               LeakSanitizer and UndefinedBehaviorSanitizer
# and, besides them:
#   make bench  build and run the benchmark of what a user waits for: start-up,
#               every route's first and later show and memory, on Xvfb with
#               openbox and a session bus, beside bare toolkit windows; writes
#               the table into docs/benchmarks.md
#   make bench-offscreen  the same figures from inside, on the offscreen platform
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
TEST_ENV = QT_QPA_PLATFORM=offscreen
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: run check setup build check-normal check-sanitized bench bench-offscreen bench-build

setup:
	scripts/setup

build: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/vellimor

check: check-normal check-sanitized

check-normal: build
	cd $(BUILD) && $(TEST_ENV) ctest --output-on-failure -j$(JOBS)

check-sanitized: setup
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DVELLIMOR_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && $(TEST_ENV) $(SANITIZER_ENV) ctest --output-on-failure -j$(JOBS)

# What the X benchmark runs on, and perf and valgrind to profile with.
BENCH_PACKAGES = libbenchmark-dev xvfb openbox dbus libx11-dev libxext-dev libxdamage-dev libxtst-dev \
                 linux-perf valgrind
XBENCH_FLAGS ?=

bench-build: setup
	scripts/setup $(BENCH_PACKAGES)
	cmake --preset bench
	cmake --build --preset bench -j$(JOBS)

bench: bench-build
	./$(BENCH_BUILD)/bench/vellimor-xbench --output=docs/benchmarks.md $(XBENCH_FLAGS)

bench-offscreen: bench-build
	./$(BENCH_BUILD)/bench/vellimor-bench

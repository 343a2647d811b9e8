# The two commands of the README:
#   make run    set up, build and start the program
#   make check  set up, build and run every test, headless: once in the
#               normal build and once built with AddressSanitizer,
#               LeakSanitizer and UndefinedBehaviorSanitizer
# and, besides them:
#   make bench  build and run the benchmarks
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
TEST_ENV = QT_QPA_PLATFORM=offscreen
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: run check setup build check-normal check-sanitized bench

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

bench: setup
	scripts/setup libbenchmark-dev
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_FLAGS) -DVELLIMOR_BENCH=ON -DVELLIMOR_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target vellimor-bench
	./$(BENCH_BUILD)/bench/vellimor-bench

# SPDX-License-Identifier: MIT
# The commands of the README:
#   make          set up and build the program and the inspection tool,
#                 build/vellimor and build/vellimor-inspect
#   make run      set up, build the program and start it
#   make check    set up, build and run every test, headless: once in the
#                 normal build (check-normal) and once built with
#                 AddressSanitizer, LeakSanitizer and
#                 UndefinedBehaviorSanitizer (check-sanitized); then stage
#                 an install, validate what it puts in place and uninstall
#                 it again (check-install); then look for every code and
#                 build file's licence line (check-spdx)
#   make install  install what `make` built: PREFIX (default /usr/local),
#                 DESTDIR for a staged install
#   make uninstall  remove what `make install` put in place, for the same
#                 PREFIX and DESTDIR
#   make bench    build and run the benchmark of what a user waits for, on
#                 Xvfb with openbox (make bench-offscreen: from inside)
# SKIP_SETUP=1 leaves out scripts/setup (no apt-get, for package builds).
# The builds themselves are the presets in CMakePresets.json: `default` in
# build/, `asan` in build-asan/, `bench` in build-bench/.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
# `make check` requires every code and build file to carry its licence
# line; CHECK_SPDX=0 leaves that check out.
CHECK_SPDX ?= 1

MAKEFLAGS += --no-print-directory
CONFIGURE = cmake --log-level=WARNING --preset

.DEFAULT_GOAL := all
# The steps run one after another; each build runs its own jobs in parallel.
.NOTPARALLEL:
.PHONY: all run install uninstall check check-normal check-sanitized check-install check-spdx bench bench-build bench-offscreen setup

setup:
ifneq ($(SKIP_SETUP),1)
	scripts/setup
endif

# Each build folder is configured once; later builds let CMake notice its
# own changes.
build/CMakeCache.txt: CMakePresets.json | setup
	$(CONFIGURE) default >/dev/null

build-asan/CMakeCache.txt: CMakePresets.json | setup
	$(CONFIGURE) asan >/dev/null

# The benchmarks' own needs: Google Benchmark, an X server with a window
# manager and a session bus, the X libraries of the paint timer, and the
# profilers.
BENCH_PACKAGES = libbenchmark-dev xvfb openbox dbus libx11-dev libxext-dev libxdamage-dev libxtst-dev \
                 linux-perf valgrind
XBENCH_FLAGS ?=

build-bench/CMakeCache.txt: CMakePresets.json | setup
ifneq ($(SKIP_SETUP),1)
	scripts/setup $(BENCH_PACKAGES)
endif
	$(CONFIGURE) bench >/dev/null

all: build/CMakeCache.txt
	cmake --build --preset program -j$(JOBS)

run: all
	./build/vellimor

install: all
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

uninstall: all
	DESTDIR="$(DESTDIR)" scripts/uninstall build "$(PREFIX)"

check: check-normal check-sanitized check-install $(if $(filter 1,$(CHECK_SPDX)),check-spdx)

# The normal build also builds the study tool vellimor-smalltype, which no
# other target builds, so that it keeps compiling.
check-normal: build/CMakeCache.txt
	cmake --build --preset default -j$(JOBS)
	cmake --build --preset default -j$(JOBS) --target vellimor-smalltype
	ctest --preset default -j$(JOBS)

check-sanitized: build-asan/CMakeCache.txt
	cmake --build --preset asan -j$(JOBS)
	ctest --preset asan -j$(JOBS)

check-install: all
	scripts/check-install build

check-spdx:
	scripts/check-spdx

bench-build: build-bench/CMakeCache.txt
	cmake --build --preset bench -j$(JOBS)

# What a user waits for, on Xvfb with openbox beside bare toolkit windows;
# writes the table into docs/benchmarks.md.
bench: bench-build
	./build-bench/bench/vellimor-xbench --output=docs/benchmarks.md $(XBENCH_FLAGS)

# The same figures from inside, on the offscreen platform.
bench-offscreen: bench-build
	./build-bench/bench/vellimor-bench

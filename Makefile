# Thin wrapper over CMake. `make` builds into build/, `make test` builds a
# sanitized tree in build-test/ and runs every test, `make install` installs
# build/ under PREFIX (staged under DESTDIR when that is set).
JOBS ?= $(shell nproc)
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

PREFIX ?= /usr/local

.PHONY: all deps build run test install bench fuzz clean

all: build

deps:
	@./scripts/install-deps

# The optimised tree holds the game and the benchmark; the tests are built
# and run in build-test/.
build/CMakeCache.txt:
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DZANDREL_TESTS=OFF

build: build/CMakeCache.txt
	cmake --build build -j $(JOBS)

run: deps build
	./build/zandrel

build-test/CMakeCache.txt:
	cmake -S . -B build-test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZANDREL_SANITIZE=ON

test: deps build-test/CMakeCache.txt
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

install: deps build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

bench: build
	@echo "build/zandrel-bench is built; see README for its commands"

# The records file reader under libFuzzer with clang: builds build-fuzz/ and
# runs for FUZZ_SECONDS (not part of `make test`).
FUZZ_SECONDS ?= 600
fuzz:
	@./scripts/install-deps clang libclang-rt-14-dev
	cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
		-DZANDREL_FUZZ=ON -DZANDREL_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS) --target records_fuzz
	mkdir -p build-fuzz/corpus
	./build-fuzz/records_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
		-print_final_stats=1 build-fuzz/corpus tests/fuzz/seeds

clean:
	rm -rf build build-test build-fuzz

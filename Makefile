# Two entry points: `make run` builds and starts the program, `make test`
# builds the program and every test (under the address and undefined-behaviour
# sanitizers) and runs every test; the benchmarks are built from a Release
# build (see docs/benchmarks.md). Both install missing packages first.

BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-test
JOBS ?= $(shell nproc)

# ccache keys each result by the tree's own absolute paths: the precompiled
# headers name their headers by absolute path, so a result reused from a
# checkout in another folder would compile against that folder's headers.
unexport CCACHE_BASEDIR CCACHE_NOHASHDIR

.PHONY: run test deps

deps:
	scripts/setup-deps

run: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DVLX_SANITIZE=OFF -DVLX_BUILD_BENCH=OFF
	cmake --build $(BUILD_DIR) --target vlxwin32 -j $(JOBS)
	scripts/run-program $(BUILD_DIR)/bin/vlxwin32

test: deps
	cmake -S . -B $(TEST_BUILD_DIR) -G Ninja -DVLX_SANITIZE=ON -DVLX_BUILD_BENCH=OFF
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(TEST_BUILD_DIR) --output-on-failure -j $(JOBS)

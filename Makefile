# The front door: `make run` plays, `make test` runs every test.
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
ARGS ?=

.PHONY: all deps run build build-asan test format format-check bench clean

all: build

deps:
	@./tools/install-deps.sh

$(RELEASE)/CMakeCache.txt:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release

$(ASAN)/CMakeCache.txt:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVOQ_SANITIZE=ON -DVOQ_BUILD_GAME=OFF

build: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)

build-asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS) --target voq_tests

run: build
	./$(RELEASE)/voq $(ARGS)

# Format check, the unit tests under the sanitizers, then the whole suite;
# ctest's summary is the last word.
test: deps format-check build-asan build
	cd $(ASAN) && ctest -R '^unit\.' -j $(JOBS) --output-on-failure
	cd $(RELEASE) && ctest -j $(JOBS) --output-on-failure

bench: build
	./$(RELEASE)/voq_bench --benchmark_counters_tabular=true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check:
	@clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

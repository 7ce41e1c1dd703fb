# The front door: `make run` plays, `make test` runs every test.
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
SOAK_ASAN := build/soak-asan
ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
SOAK_FRAMES ?= 1000000
SOAK_ASAN_FRAMES ?= 200000
# Warnings in our own code fail the build (outside headers are system headers).
WERROR ?= ON
WEB := build/web
WEB_BUILD := build/web-cmake
WEB_PORT ?= 8000
# Debian's emscripten finds its JavaScript tools (acorn) in Debian's Node.js
# folder; looked up when the recipe runs, after deps may have installed it.
WEB_ENV = NODE_PATH="$${NODE_PATH:-$$(ls -d /usr/share/nodejs /usr/lib/nodejs 2>/dev/null | head -n 1)}"

.PHONY: all deps run build build-asan web serve-web test format format-check layers-check bench install uninstall soak clean

all: build

deps:
	@./tools/install-deps.sh

$(RELEASE)/CMakeCache.txt:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DVOQ_WERROR=$(WERROR)

$(ASAN)/CMakeCache.txt:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVOQ_SANITIZE=ON -DVOQ_BUILD_GAME=OFF \
	  -DVOQ_WERROR=$(WERROR)

build: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)

build-asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS) --target voq_tests

# The browser page: the native build's asset generator makes the assets,
# emscripten compiles them with the core and src/web into build/web.
web: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS) --target voq_assetgen
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DVOQ_WEB=ON \
	  -DVOQ_WERROR=$(WERROR) -DVOQ_ASSETGEN=$(abspath $(RELEASE)/voq_assetgen) \
	  -DVOQ_WEB_OUTPUT_DIR=$(abspath $(WEB)) > /dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the page to this machine only.
serve-web: web
	@echo "Open http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB)

run: build
	./$(RELEASE)/voq $(ARGS)

# Format and layer checks, the unit tests under the sanitizers, the browser
# page, then the whole suite; ctest's summary is the last word.
test: deps format-check layers-check build-asan build web
	cd $(ASAN) && ctest -R '^unit\.' -j $(JOBS) --output-on-failure
	cd $(RELEASE) && ctest -j $(JOBS) --output-on-failure

bench: build
	./$(RELEASE)/voq_bench --benchmark_counters_tabular=true

# The game, its desktop entry, icons, metainfo, manual page and README under
# PREFIX; DESTDIR=DIR stages the whole tree below DIR, as packagers do.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE) --prefix "$(PREFIX)"

# Removes what the last install wrote (give it the same DESTDIR).
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(RELEASE) --target uninstall

# The long soak of the built-in player: a million headless frames in the
# release build, then 200 000 under the sanitizers, each game after game
# with the ranking rewritten and resident memory watched. Under the
# sanitizers freed blocks wait in a quarantine before reuse, so there memory
# may rise by what the run frees; the larger slack allows for that.
$(SOAK_ASAN)/CMakeCache.txt:
	cmake -S . -B $(SOAK_ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOQ_SANITIZE=ON

soak: build $(SOAK_ASAN)/CMakeCache.txt
	cmake --build $(SOAK_ASAN) -j $(JOBS) --target voq
	python3 tests/soak/soak.py --voq $(RELEASE)/voq --frames $(SOAK_FRAMES) --min-games 20
	python3 tests/soak/soak.py --voq $(SOAK_ASAN)/voq --frames $(SOAK_ASAN_FRAMES) --min-games 3 \
	  --rss-slack-kb 16384

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Every #include under src/ keeps to the stack of src/README.md, and no named
# constant is defined in two files.
layers-check:
	@python3 tools/check_layers.py

format-check:
	@clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

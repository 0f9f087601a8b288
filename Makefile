# The commands a newcomer needs; each sets up what it needs first. Without make
# yet, scripts/play and scripts/test do the same after installing it.
BUILD ?= build
# What the game ships as, and so what CI builds and tests.
BUILD_TYPE ?= Release
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DTESSAROO_WERROR=ON
# CI builds a fresh clone each time: a compiler cache keyed on paths inside
# the checkout carries unchanged objects over from the last run.
ifneq ($(shell command -v ccache),)
CCACHE_FLAGS := -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
CMAKE_FLAGS += $(CCACHE_FLAGS)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
endif
endif
# The whole-program runs that play many rounds or read pixels take most of
# the sanitizer suite's time and add no code the other tests do not reach; the
# shipped build runs them.
ASAN_SKIP ?= AutoplayProgramTest|BoardSizesProgramTest|TextContrastProgramTest|AudioMixProgramTest

.PHONY: setup build play test bench perf test-asan fuzz art format check-format clean setup-web web play-web test-web

setup:
	@scripts/setup --quiet

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/tessaroo $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSAROO_SANITIZE=ON -DTESSAROO_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -E '$(ASAN_SKIP)'

# The browser build: SDL2 and SQLite for WebAssembly come from scripts/web-deps's
# cache (~/.cache/tessaroo-web), the page from emscripten into $(WEB_BUILD)/.
setup-web:
	@scripts/setup --web --quiet

web: setup-web
	@deps=$$(scripts/web-deps) && emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DTESSAROO_WEB_DEPS="$$deps" >/dev/null
	@# Debian's acorn (for the -O2 link) is where Debian's node looks, not every node.
	@NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH} cmake --build $(WEB_BUILD) -j $(JOBS)

play-web: web
	node scripts/serve-web.mjs $(WEB_BUILD) --port $(or $(PORT),8080)

# The page in headless Chromium: loading, a drag that scores, a reload that resumes.
test-web: web
	@cd tests/web && npm ci --no-audit --no-fund --silent
	node tests/web/browser-test.mjs $(WEB_BUILD) $(or $(SHOTS),ci-logs)

# libFuzzer harnesses (clang, address and undefined sanitizers) for every reader
# of outside text, each run FUZZ_SECONDS on its seed corpus in fuzz/corpus/.
fuzz: setup
	@scripts/setup --fuzz --quiet
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSAROO_FUZZ=ON -DTESSAROO_BENCH=OFF $(CCACHE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/*; do echo "== $$b"; $$b; done

# The game beside the floor programs, figure by figure (tools/perf/perf.sh):
# PERF_RUNS=N runs for the medians (3), PERF_QUICK=1 for one short run.
perf: build
	@scripts/setup --perf --quiet
	tools/perf/perf.sh $(BUILD)

# Regenerates resources/Sprites and resources/Sounds from tools/art and tools/sound.
art: build
	$(BUILD)/tessaroo-art
	$(BUILD)/tessaroo-sound

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

# Fails, naming the places, when a tracked source is not formatted.
check-format: setup
	clang-format --dry-run -Werror $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD) $(FUZZ_BUILD)

# Tintrove: build, test and demo entry points.
#   make test       build and run every test (installs Debian deps as root)
#   make sanitize   the same tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   make run        build and show the demo art as a slideshow
#   make bench      build and run the benchmarks
#   make fuzz       run the renderer fuzzer (FUZZ_SECONDS, default 60)
#   make format-check / make format
#   make install    (PREFIX=/usr/local)

BUILD    ?= build
ASAN     ?= build-asan
FUZZB    ?= build-fuzz
JOBS     ?= $(shell nproc)
PREFIX   ?= /usr/local
FUZZ_SECONDS ?= 60

.PHONY: deps build test sanitize run bench fuzz format format-check install clean

deps:
	@scripts/ensure-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTINTROVE_SANITIZE=ON -DTINTROVE_BENCHMARKS=OFF >/dev/null
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

run: build
	$(BUILD)/tintrove examples /slide /tardy

bench: build
	scripts/run-benchmarks.sh $(BUILD)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZB) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTROVE_FUZZ=ON -DTINTROVE_TESTS=OFF -DTINTROVE_BENCHMARKS=OFF >/dev/null
	cmake --build $(FUZZB) -j $(JOBS)
	scripts/run-fuzz.sh $(FUZZB) $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZB)

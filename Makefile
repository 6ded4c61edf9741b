# Tintrove: build, test and demo entry points.
#   make test       build and run every test (installs Debian deps as root)
#   make sanitize   the same tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   make run        build the program alone and show the demo art as a slideshow
#   make bench      build and run the benchmarks
#   make fuzz       run both fuzzers, FUZZ_SECONDS each (default 60)
#   make format-check / make format
#   make install    the program alone in Release, stripped (PREFIX=/usr/local)
#   make package    the Debian package (build-package/tintrove_*.deb)
#   make deps-list  the apt-get line for every build dependency
#   make windows    cross-build the static tintrove.exe and the portable tests
#                   with mingw-w64 (build-windows/)
#   make windows-test  those tests and the pseudo-console checks under Wine
#   make windows-package  the zip for Windows (build-windows/tintrove-*-win64.zip)
#
# The builds configure with the presets of CMakePresets.json (default,
# sanitize, fuzz), which treat warnings as errors; BUILD, ASAN and FUZZB
# choose other build folders. The dependencies are listed, with what each is
# for, in scripts/build-deps.txt.

BUILD    ?= build
ASAN     ?= build-asan
FUZZB    ?= build-fuzz
WINB     ?= build-windows
RELB     ?= build-release
PKGB     ?= build-package
JOBS     ?= $(shell nproc)
PREFIX   ?= /usr/local
FUZZ_SECONDS ?= 60

# The compiler's progress lines only, not make's "Entering directory" lines
# (the build's own make inherits this).
MAKEFLAGS += --no-print-directory

.PHONY: deps deps-list build test sanitize run bench fuzz format format-check install clean \
	windows windows-test package windows-package

# Every group but the Windows cross build's, which only `make windows` needs.
deps:
	@scripts/ensure-deps.sh program tests bench fuzz checks

deps-list:
	@scripts/ensure-deps.sh --print

build: deps
	cmake --preset default -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

test: build
	@[ -d ../shared/corpus ] || echo "make test: no art corpus at ../shared/corpus, so the tests on real art are left out"
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize: deps
	cmake --preset sanitize -B $(ASAN) >/dev/null
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The program alone needs only the compiler and CMake: a fresh build folder is
# configured without the tests and benchmarks; one that `make test` set up
# keeps its settings. Only the tintrove target is built either way.
run:
	@scripts/ensure-deps.sh program
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake --preset default -B $(BUILD) -DTINTROVE_TESTS=OFF -DTINTROVE_BENCHMARKS=OFF >/dev/null
	cmake --build $(BUILD) --target tintrove -j $(JOBS)
	$(BUILD)/tintrove examples /slide /tardy

bench: build
	scripts/run-benchmarks.sh $(BUILD)

fuzz: deps
	cmake --preset fuzz -B $(FUZZB) >/dev/null
	cmake --build $(FUZZB) -j $(JOBS)
	scripts/run-fuzz.sh $(FUZZB) $(FUZZ_SECONDS)

format:
	@scripts/ensure-deps.sh checks
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@scripts/ensure-deps.sh checks
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# The Windows build: mingw-w64's -posix compilers, GoogleTest from its
# sources, everything linked statically; its tests run under Wine.
windows:
	@scripts/ensure-deps.sh windows
	cmake --preset windows -B $(WINB) >/dev/null
	cmake --build $(WINB) -j $(JOBS)

# The pseudo-console checks compare with the POSIX build ($(BUILD)): its
# memory console's cells and its redirected output. Both programs are built
# here (only those two targets), so that a fresh clone needs nothing more.
windows-test: windows
	@scripts/ensure-deps.sh program tests
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake --preset default -B $(BUILD) >/dev/null
	cmake --build $(BUILD) --target tintrove memory_console_cells -j $(JOBS)
	scripts/windows-tests.sh $(WINB)
	scripts/windows-pseudo-console.sh $(BUILD) $(WINB)

# The program alone, as a package builds it: Release, no tests, stripped.
install:
	@scripts/ensure-deps.sh program
	cmake --preset release -B $(RELB) >/dev/null
	cmake --build $(RELB) -j $(JOBS)
	cmake --install $(RELB) --prefix $(PREFIX) --strip

# The Debian package: the program alone in Release with Debian's hardening
# flags (dpkg-buildflags), installed under /usr, stripped by CPack; its
# dependencies come from dpkg-shlibdeps. All of the hardening: bindnow too,
# which the defaults leave out.
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package:
	@scripts/ensure-deps.sh program package
	cmake --preset release -B $(PKGB) -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	cmake --build $(PKGB) -j $(JOBS)
	cd $(PKGB) && cpack

# The zip for Windows: tintrove.exe, the README, the licences and a sample
# configuration.
windows-package: windows
	cd $(WINB) && cpack

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZB) $(WINB) $(RELB) $(PKGB)

# make (make build): build QUORVEN, build/quorven.
# make run: build and start QUORVEN on the sample shop.
# make test: build and run every test, also under the sanitizers.
# make install: build QUORVEN for installing and install it (PREFIX=/usr/local).
# make package: build the Debian package, build/package/quorven_VERSION-REVISION_ARCH.deb.
# make format: lay out every C++ file as .clang-format says.
# make fuzz: fuzz each libFuzzer target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=10).
# Each installs the Debian packages it needs first (tools/install-deps): build,
# run, install and package only what building and running need, the others also
# what the tests need.
#
# The build trees:
#   build/          make, make run and make test: the program, and once make test
#                   has run the tests too (cd build && ctest). Whichever comes first
#                   configures it; make then builds the program alone in it and
#                   leaves its settings as they are, so that neither undoes the other.
#   build/sanitize  make test: the tests under ASan and UBSan.
#   build/fuzz      make test and make fuzz: the libFuzzer targets (clang).
#   build/release   make install and make package: the program alone, warnings not
#                   errors, so that a newer compiler's new warning never stops them.
# In the trees of make test (and so of CI) warnings are errors.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CONFIGURE = cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# A tree made by make has no tests: their packages may not be installed.
FIRST_CONFIGURE = $(if $(wildcard build/CMakeCache.txt),,-DBUILD_TESTING=OFF)
TEST_CONFIGURE = $(CONFIGURE) -DBUILD_TESTING=ON -DQUORVEN_WERROR=ON
RELEASE_CONFIGURE = cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
FUZZ_CONFIGURE = cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DBUILD_TESTING=OFF -DQUORVEN_FUZZ=ON -DQUORVEN_WERROR=ON > /dev/null

.DEFAULT_GOAL := build
.PHONY: run test build build-tests release deps test-deps install package clean bench fuzz format check-format

deps:
	@./tools/install-deps run

test-deps:
	@./tools/install-deps test

# The program alone, in build/ as it is configured: the tests' objects and
# settings stay there for the next make test.
build: deps
	@$(CONFIGURE) $(FIRST_CONFIGURE) > /dev/null
	@cmake --build build -j $(JOBS) --target quorven

build-tests: test-deps
	@$(TEST_CONFIGURE) > /dev/null
	@cmake --build build -j $(JOBS)

release: deps
	@$(RELEASE_CONFIGURE) > /dev/null
	@cmake --build build/release -j $(JOBS)

run: build
	./build/quorven examples/shop

test: build-tests check-format
	@cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVEN_SANITIZE=ON -DQUORVEN_WERROR=ON > /dev/null
	@cmake --build build/sanitize -j $(JOBS)
	@$(FUZZ_CONFIGURE)
	@cmake --build build/fuzz -j $(JOBS) --target fuzzers
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build/sanitize && ctest --output-on-failure -j $(JOBS)
	ctest --test-dir build/fuzz/fuzz --output-on-failure -j $(JOBS)

fuzz: test-deps
	@$(FUZZ_CONFIGURE)
	@cmake --build build/fuzz -j $(JOBS) --target fuzzers
	@./fuzz/run build/fuzz/fuzz $(FUZZ_SECONDS)

bench: build-tests
	@sh bench/run.sh build

install: release
	cmake --install build/release $(if $(PREFIX),--prefix $(PREFIX))

package: release
	@./tools/install-deps package
	cpack -G DEB --config build/release/CPackConfig.cmake -B build/package

clean:
	rm -rf build

# The C++ files under version control; `make test` fails when any is not laid out.
FORMATTED = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format: test-deps
	@clang-format -i $(FORMATTED)

check-format: test-deps
	@clang-format --dry-run --Werror $(FORMATTED) || { echo "Run make format to lay the code out."; exit 1; }

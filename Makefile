# make (make build): build QUORVEN, build/quorven.
# make run: build and start QUORVEN on the sample shop.
# make test: build and run every test, also under the sanitizers.
# make package: build the Debian package, build/package/quorven_VERSION_ARCH.deb.
# make format: lay out every C++ file as .clang-format says.
# make fuzz: fuzz each libFuzzer target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=10).
# Each installs the Debian packages it needs first (tools/install-deps): build,
# run, install and package only what building and running need, the others also
# what the tests need.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CONFIGURE = cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_CONFIGURE = cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DBUILD_TESTING=OFF -DQUORVEN_FUZZ=ON > /dev/null

.DEFAULT_GOAL := build
.PHONY: run test build build-tests deps test-deps install package clean bench fuzz format check-format

deps:
	@./tools/install-deps run

test-deps:
	@./tools/install-deps test

# The program alone; the tests' build keeps its objects for the next make test.
build: deps
	@$(CONFIGURE) -DBUILD_TESTING=OFF > /dev/null
	@cmake --build build -j $(JOBS)

build-tests: test-deps
	@$(CONFIGURE) -DBUILD_TESTING=ON > /dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/quorven examples/shop

test: build-tests check-format
	@cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVEN_SANITIZE=ON > /dev/null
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

install: build
	cmake --install build $(if $(PREFIX),--prefix $(PREFIX))

package: build
	@./tools/install-deps package
	cd build && cpack -G DEB

clean:
	rm -rf build

# The C++ files under version control; `make test` fails when any is not laid out.
FORMATTED = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format: test-deps
	@clang-format -i $(FORMATTED)

check-format: test-deps
	@clang-format --dry-run --Werror $(FORMATTED) || { echo "Run make format to lay the code out."; exit 1; }

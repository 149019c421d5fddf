# make run: build and start QUORVEN on the sample shop.
# make test: build and run every test, also under the sanitizers.
# make format: lay out every C++ file as .clang-format says.
# make fuzz: fuzz each libFuzzer target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=10).
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_CONFIGURE = cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DBUILD_TESTING=OFF -DQUORVEN_FUZZ=ON > /dev/null

.PHONY: run test build deps install clean bench fuzz format check-format

deps:
	@./tools/install-deps

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build build -j $(JOBS)

run: build
	cd examples/shop && ../../build/quorven

test: build check-format
	@cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVEN_SANITIZE=ON > /dev/null
	@cmake --build build/sanitize -j $(JOBS)
	@$(FUZZ_CONFIGURE)
	@cmake --build build/fuzz -j $(JOBS) --target fuzzers
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build/sanitize && ctest --output-on-failure -j $(JOBS)
	ctest --test-dir build/fuzz/fuzz --output-on-failure -j $(JOBS)

fuzz: deps
	@$(FUZZ_CONFIGURE)
	@cmake --build build/fuzz -j $(JOBS) --target fuzzers
	@./fuzz/run build/fuzz/fuzz $(FUZZ_SECONDS)

bench: build
	@sh bench/run.sh build

install: build
	cmake --install build $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf build

# The C++ files under version control; `make test` fails when any is not laid out.
FORMATTED = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format: deps
	@clang-format -i $(FORMATTED)

check-format: deps
	@clang-format --dry-run --Werror $(FORMATTED) || { echo "Run make format to lay the code out."; exit 1; }

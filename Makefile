# make run: build and start QUORVEN on the sample shop.
# make test: build and run every test, also under the sanitizers.
JOBS ?= $(shell nproc)

.PHONY: run test build deps install clean

deps:
	@./tools/install-deps

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build build -j $(JOBS)

run: build
	cd examples/shop && ../../build/quorven

test: build
	@cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVEN_SANITIZE=ON > /dev/null
	@cmake --build build/sanitize -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build/sanitize && ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install build $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf build

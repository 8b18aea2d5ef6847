# Front door over CMake: `make run` starts the program, `make test` runs every test.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: build run test test-normal test-sanitize bench install clean

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	cd $(BUILD)/data && ../quolvantessa

test: test-normal test-sanitize

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, built
# with clang so the fuzz targets build too; they run for FUZZ_SECONDS each.
test-sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DQUOL_SANITIZE=ON -DQUOL_FUZZ=ON -DQUOL_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(JOBS)

bench: build
	cmake --build $(BUILD) -j$(JOBS) --target benchmarks
	bash bench/run.sh $(BUILD)

# Installs what `make build` built, under PREFIX when given (else the prefix
# configured, /usr/local); DESTDIR passes through the environment. It builds
# nothing, so that `sudo make install` leaves the build folder to its owner.
install:
	cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

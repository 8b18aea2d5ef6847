# Front door over CMake: `make run` starts the program, `make test` runs every test.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# CI sets it ON: a warning fails the build there, never on a user's newer compiler.
QUOL_WERROR ?= OFF

# The Debian packages each command needs; the tests need all that CI installs.
BUILD_PACKAGES = cmake make g++ libncurses-dev
TEST_PACKAGES = $(shell cat .ci/packages)
PACKAGE_PACKAGES = $(BUILD_PACKAGES) dpkg-dev file
check_packages = @sh tools/check-packages.sh
# The tests are built only for `make test`; a plain build needs no GoogleTest.
configure = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOL_TESTS=$(1) -DQUOL_WERROR=$(QUOL_WERROR)

.PHONY: build run test test-normal test-sanitize check-format format bench install package clean

build:
	$(check_packages) $(BUILD_PACKAGES)
	$(call configure,OFF)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	cd $(BUILD)/data && ../quolvantessa

test: test-normal test-sanitize

test-normal:
	$(check_packages) $(TEST_PACKAGES)
	$(call configure,ON)
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, built
# with clang so the fuzz targets build too; they run for FUZZ_SECONDS each.
test-sanitize:
	$(check_packages) $(TEST_PACKAGES)
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DQUOL_TESTS=ON -DQUOL_WERROR=$(QUOL_WERROR) -DQUOL_SANITIZE=ON -DQUOL_FUZZ=ON -DQUOL_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(JOBS)

# The sources' layout (.clang-format): `format` rewrites them, `check-format` names those that differ.
format:
	$(check_packages) clang-format-14
	sh tools/format.sh

check-format:
	$(check_packages) clang-format-14
	sh tools/check-format.sh

bench: build
	cmake --build $(BUILD) -j$(JOBS) --target benchmarks
	bash bench/run.sh $(BUILD)

# Installs what `make build` built, under PREFIX when given (else the prefix
# configured, /usr/local); DESTDIR passes through the environment. It builds
# nothing, so that `sudo make install` leaves the build folder to its owner.
install:
	cmake --install $(BUILD) $(if $(PREFIX),--prefix "$(PREFIX)")

# The Debian package of the install under /usr, in the build folder.
package:
	$(check_packages) $(PACKAGE_PACKAGES)
	$(MAKE) build
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

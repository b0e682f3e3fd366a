# The front door: `make demo` and `make test` (see README.md).
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps build asan test test-plain test-asan demo bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Every test, then the same suite under AddressSanitizer + UBSan.
test: test-plain test-asan

test-plain: build
	cd $(BUILD) && ctest -LE bench --output-on-failure -j $(JOBS)

test-asan: asan
	cd $(ASAN_BUILD) && ctest -LE bench --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo

bench: build
	cd $(BUILD) && ctest -L bench --verbose

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

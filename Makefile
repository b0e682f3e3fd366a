# The front door: `make demo` and `make test` (see README.md).
BUILD      ?= build
ASAN_BUILD ?= build-asan
DEB_DIR    ?= build-deb
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all deps build asan test test-plain test-asan demo bench screenshots deb deb-check format format-check clean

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

# The Debian packages (debian/), built by dpkg-buildpackage into $(DEB_DIR)/.
deb: deps
	@scripts/make-deb $(DEB_DIR)

# Install, run and purge the packages on a clean Debian 12 root made by
# debootstrap from this machine's Debian mirror: minutes, and downloads.
deb-check: deb
	@scripts/deb-check $(DEB_DIR)

# The README's pictures, drawn offscreen through the program's own windows.
SHOTS := docs/screenshots
screenshots: build
	mkdir -p $(SHOTS)
	for p in 0 1 2 3 4 5 6 7 8; do QT_QPA_PLATFORM=offscreen $(BUILD)/kvrender --page $$p $(SHOTS)/page$$p.png; done
	QT_QPA_PLATFORM=offscreen $(BUILD)/kvrender --popup 0 $(SHOTS)/search.png
	QT_QPA_PLATFORM=offscreen $(BUILD)/kvrender --popup 1 $(SHOTS)/not-found.png
	QT_QPA_PLATFORM=offscreen $(BUILD)/kvrender --about $(SHOTS)/about.png

# One format for every C++ file (.clang-format); make test checks it.
format: deps
	git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 clang-format -i

format-check: deps
	@scripts/check-format

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_DIR)

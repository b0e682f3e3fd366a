# The front door: `make demo` and `make test` (see README.md).
BUILD      ?= build
ASAN_BUILD ?= build-asan
DEB_DIR    ?= build-deb
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
# Most tests wait on timers and on simulated units more than they compute,
# so one more test than there are cores ends the suite sooner.
TEST_JOBS  ?= $(shell echo $$(( $(JOBS) + 1 )))
CMAKE_GEN  := -G Ninja

.PHONY: all deps build install asan fuzz-build test test-plain test-asan test-fuzz fuzz demo \
        bench screenshots deb deb-check fresh-check format format-check clean
STAGES := install build test-plain asan-build test-asan fuzz-build test-fuzz done
.PHONY: $(addprefix stage-,$(STAGES))

all: build

# A line with the time at each stage of make test, so that a long run
# (make fresh-check) can tell where its minutes went.
$(addprefix stage-,$(STAGES)): stage-%:
	@echo "== stage $*: $$(date -u '+%F %T') UTC ($$(date +%s))"

deps: stage-install
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON

build: deps stage-build $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The programs, their man pages and kvctl's shell completions, under the
# build tree's prefix (/usr/local): sudo make install.
install: build
	cmake --install $(BUILD)

asan: deps stage-asan-build $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The fuzz targets and the libraries they link, all instrumented (clang).
$(FUZZ_BUILD)/build.ninja: | deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_CXX_COMPILER=clang++ -DKV_FUZZ=ON

fuzz-build: deps stage-fuzz-build $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Every test, then the same suite under AddressSanitizer + UBSan, then each
# fuzz target over its seeds.
test: test-plain test-asan test-fuzz stage-done

test-plain: build stage-test-plain
	cd $(BUILD) && ctest -LE bench --output-on-failure -j $(TEST_JOBS)

test-asan: asan stage-test-asan
	cd $(ASAN_BUILD) && ctest -LE bench --output-on-failure -j $(TEST_JOBS)

test-fuzz: fuzz-build stage-test-fuzz
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600), from its
# seeds in tests/fuzz/corpus; what it learns is kept in build-fuzz/corpus,
# a crash lands in build-fuzz/crashes.
fuzz: fuzz-build
	@set -e; mkdir -p $(FUZZ_BUILD)/crashes; \
	for seeds in tests/fuzz/corpus/*/; do \
	  t=$$(basename $$seeds); mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- $(FUZZ_BUILD)/corpus/$$t $$seeds; \
	done

demo: build
	@scripts/demo

bench: build
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	cd $(BUILD) && ctest -L bench --verbose

# The Debian packages (debian/), built by dpkg-buildpackage into $(DEB_DIR)/.
deb: deps
	@scripts/make-deb $(DEB_DIR)

# Install, run and purge the packages on a clean Debian 12 root made by
# debootstrap from this machine's Debian mirror: minutes, and downloads.
deb-check: deb
	@scripts/deb-check $(DEB_DIR)

# make test on a clean Debian 12 root (debootstrap from this machine's
# mirror) with only git and make to start from: what a fresh machine sees.
# Many minutes, and downloads; not part of make test.
fresh-check:
	@scripts/fresh-check

# The README's pictures, drawn offscreen through the program's own windows,
# in English whatever the caller's language (Qt follows LANGUAGE even under
# LC_ALL=C.UTF-8).
SHOTS := docs/screenshots
RENDER := env -u LANGUAGE LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen $(BUILD)/kvrender
screenshots: build
	mkdir -p $(SHOTS)
	for p in 0 1 2 3 4 5 6 7 8; do $(RENDER) --page $$p $(SHOTS)/page$$p.png; done
	$(RENDER) --popup 0 $(SHOTS)/search.png
	$(RENDER) --popup 1 $(SHOTS)/not-found.png
	$(RENDER) --about $(SHOTS)/about.png

# One format for every C++ file (.clang-format); make test checks it.
format: deps
	git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 clang-format -i

format-check: deps
	@scripts/check-format

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_DIR)

# Drives CMake. `make run` starts rtconf in this terminal; `make test` runs
# the whole suite.
BUILD ?= build/debug
RELEASE ?= build/release
TYPE ?= Debug
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all build build-all run test bench fuzz-long install clean format FORCE

all: build

# A build folder is configured again whenever the build type or CMAKE_FLAGS
# differ from the ones it was made with, from a fresh cache, so that it is
# always built the way the command line says.
configure = cmake -S . -B $(1) -G Ninja -DCMAKE_BUILD_TYPE=$(2) $(CMAKE_FLAGS)

%/config.stamp: FORCE
	@mkdir -p $*
	@echo '$(call configure,$*,$(if $(filter $(RELEASE),$*),Release,$(TYPE)))' | cmp -s - $@ \
	  || echo '$(call configure,$*,$(if $(filter $(RELEASE),$*),Release,$(TYPE)))' > $@

%/build.ninja: %/config.stamp
	rm -f $*/CMakeCache.txt
	$$(cat $<)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target rtconf

build-all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/rtconf

test: build-all
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)
	$(RELEASE)/bench/rtconf-bench-report

# Every fuzz target at once, each for SECONDS on its corpus (clang, build/fuzz).
SECONDS ?= 600
fuzz-long:
	tools/fuzz-long.sh $(SECONDS)

PREFIX ?= /usr/local
install: $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target rtconf
	DESTDIR=$(DESTDIR) cmake --install $(RELEASE) --prefix $(PREFIX)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

FORCE:
.PRECIOUS: %/config.stamp %/build.ninja

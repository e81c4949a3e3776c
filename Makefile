# SPDX-License-Identifier: MIT
# Drives CMake. `make run` starts rtconf in this terminal (ARGS="..." its
# options); `make test` runs the whole suite.
BUILD ?= build/debug
RELEASE ?= build/release
TYPE ?= Debug
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all build build-all run test bench fuzz-long install uninstall deb clean format FORCE

all: build

# Where `make install` puts things; the layout is fixed when the release
# folder is configured, since the program finds its packs from its own place.
PREFIX ?= /usr/local
BINDIR ?= bin
DEB ?= build/deb

# A build folder is configured again whenever the build type or CMAKE_FLAGS
# differ from the ones it was made with, from a fresh cache, so that it is
# always built the way the command line says.
build_type = $(if $(filter $(RELEASE) $(DEB),$(1)),Release,$(TYPE))
layout = $(if $(filter $(RELEASE),$(1)),-DCMAKE_INSTALL_PREFIX=$(PREFIX) -DCMAKE_INSTALL_BINDIR=$(BINDIR))\
  $(if $(filter $(DEB),$(1)),-DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DRTCONF_DEB=ON \
  -DRTCONF_TESTS=OFF -DRTCONF_BENCH=OFF)
configure = cmake -S . -B $(1) -G Ninja -DCMAKE_BUILD_TYPE=$(call build_type,$(1)) $(strip $(call layout,$(1))) $(CMAKE_FLAGS)

%/config.stamp: FORCE
	@mkdir -p $*
	@echo '$(call configure,$*)' | cmp -s - $@ || echo '$(call configure,$*)' > $@

# The stamp holds the cmake command itself: shown, then run.
%/build.ninja: %/config.stamp
	rm -f $*/CMakeCache.txt
	@cat $<
	@sh $<

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target rtconf

build-all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# `make run ARGS="-s 4 --phrases sorakujira"` passes the options on.
ARGS ?=
run: build
	$(BUILD)/rtconf $(ARGS)

# A folder configured without GoogleTest is configured again first, since it
# may have been installed since; without it the test stops at once, saying
# what to install. After the run, each skipped test says why.
gtest_hint = make test needs GoogleTest: apt-get install libgtest-dev (as root), then make test again
test: $(BUILD)/build.ninja
	@if [ -e $(BUILD)/gtest-missing ]; then cmake $(BUILD) >/dev/null; fi
	@if [ -e $(BUILD)/gtest-missing ]; then echo '$(gtest_hint)' >&2; exit 1; fi
	cmake --build $(BUILD) -j $(JOBS)
	(cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)); status=$$?; \
	  tools/skip-reasons.sh $(BUILD); exit $$status

bench: $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)
	$(RELEASE)/bench/rtconf-bench-report

# Every fuzz target at once, each for SECONDS on its corpus (clang, build/fuzz).
SECONDS ?= 600
fuzz-long:
	tools/fuzz-long.sh $(SECONDS)

# The folders that were there before are noted, so that uninstall removes
# only those the install made; the record of the install is kept in the
# prefix itself (share/rtconf/install), one for each prefix.
install: $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target rtconf
	find '$(DESTDIR)$(PREFIX)' -type d 2>/dev/null | sort > $(RELEASE)/install_dirs_before.txt || true
	DESTDIR=$(DESTDIR) cmake --install $(RELEASE)
	tools/keep-install-record.sh $(RELEASE) '$(DESTDIR)' '$(PREFIX)'

# Removes the install in $(DESTDIR)$(PREFIX), as its record there lists it,
# and the folders it made that are left empty. Needs no build folder.
uninstall:
	tools/uninstall.sh '$(DESTDIR)' '$(PREFIX)'

# The Debian package, checked by lintian when it is there.
deb: $(DEB)/build.ninja
	cmake --build $(DEB) -j $(JOBS)
	cd $(DEB) && cpack
	@if command -v lintian >/dev/null; then lintian $(DEB)/rtconf_*.deb; fi

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

FORCE:
.PRECIOUS: %/config.stamp %/build.ninja

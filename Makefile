# Drives CMake. `make run` starts rtconf in this terminal; `make test` runs
# the whole suite.
BUILD ?= build/debug
RELEASE ?= build/release
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all build run test bench install clean format

all: build

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/rtconf

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

bench: $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)
	$(RELEASE)/bench/rtconf-bench-report

PREFIX ?= /usr/local
install: $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(RELEASE) --prefix $(PREFIX)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

# Two entry points: `make run` builds the program and its renderer and starts zbudget
# on its default data directory (installing only what building and running need);
# `make test` installs what the tests need too, builds and runs every test. `make install`
# (PREFIX, DESTDIR) installs the program stripped, `make uninstall` removes what it
# installed, `make deb` builds the Debian package (debian/) into $(BUILD), running the
# test suite inside the package build unless DEB_BUILD_OPTIONS=nocheck. `make fuzz` runs the fuzz targets
# (clang, libFuzzer) for FUZZ_SECONDS each, with long killed-save and key-monkey runs.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 240
PREFIX ?= /usr/local

.PHONY: all deps test-deps build run test test-another-day sanitize bench fuzz fuzz-short fuzz-build clean install uninstall deb

all: build

# What building and running need; what the tests need besides (scripts/install-deps.sh).
deps:
	@scripts/install-deps.sh
test-deps:
	@scripts/install-deps.sh --test

# A new build folder builds the program alone, so that it needs only the build packages;
# `make test` (and `make bench`) configure it for the tests and benchmarks too.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZB_TESTS=OFF -DZB_BENCHMARKS=OFF
CONFIGURE_ALL = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZB_TESTS=ON -DZB_BENCHMARKS=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zbudget zbudget-render
	$(BUILD)/zbudget

test: test-deps
	$(CONFIGURE_ALL)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The suite again with the calendar clock on another day, in another zone and language
# (scripts/test-another-day.sh): what CI runs after make test.
test-another-day: test-deps
	$(CONFIGURE_ALL)
	cmake --build $(BUILD) -j $(JOBS)
	scripts/test-another-day.sh $(BUILD) -j $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	DESTDIR="$(DESTDIR)" cmake --build $(BUILD) --target uninstall

deb: test-deps
	scripts/build-deb.sh . $(BUILD)

sanitize: test-deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZB_SANITIZE=ON -DZB_BENCHMARKS=OFF
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps.sh --bench
	$(CONFIGURE_ALL)
	cmake --build $(BUILD) -j $(JOBS)
	$(BUILD)/bench/zb_bench
	python3 bench/pty_walk.py $(BUILD)/zbudget

fuzz-build: test-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DZB_FUZZ=ON -DZB_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets store_tests main_tests

fuzz: fuzz-build
	fuzz/run.sh --long $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The short run CI makes: 30 seconds a target, all at once.
fuzz-short: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) 30

clean:
	rm -rf $(BUILD) build-sanitize $(FUZZ_BUILD)

# Shortcuts for a newcomer; the build itself is CMake.
BUILD ?= build
ASAN_BUILD ?= build-asan
DEMO_BUILD ?= build-demo
FUZZ_BUILD ?= build-fuzz
PACKAGE_BUILD ?= build-package
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all demo test test-asan fuzz clean

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Converts the bundled mailing list into out/mailing.tex, out/mailing.pdf and a PNG preview. Installs
# the compiler, CMake and TeX first where they are missing (scripts/setup.sh; as root).
demo:
	./scripts/setup.sh demo
	cmake -S . -B $(DEMO_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(DEMO_BUILD) -j $(JOBS) --target gumsheet
	./scripts/demo.sh $(DEMO_BUILD)/gumsheet

# Every test, in a normal build and under AddressSanitizer and UndefinedBehaviorSanitizer; the
# Debian package, built and tried unpacked; then about a minute of fuzzing for each fuzz target,
# where clang++ with libFuzzer is installed (required with GUMSHEET_REQUIRE_FUZZ=1). Installs every
# package the tests need first where one is missing (scripts/setup.sh; as root).
test:
	./scripts/setup.sh test
	$(MAKE) all test-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	./scripts/package-test.sh $(PACKAGE_BUILD)
	FUZZ_BUILD=$(FUZZ_BUILD) FUZZ_SECONDS=$(FUZZ_SECONDS) ./fuzz/run.sh --if-available

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DGUMSHEET_SANITIZE=ON -DGUMSHEET_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (default 60), e.g. make fuzz FUZZ_SECONDS=3600.
fuzz:
	FUZZ_BUILD=$(FUZZ_BUILD) FUZZ_SECONDS=$(FUZZ_SECONDS) ./fuzz/run.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEMO_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) out

# Shortcuts for a newcomer; the build itself is CMake.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all demo test test-asan clean

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Converts the bundled mailing list into out/mailing.tex (and a PDF and PNG where pLaTeX is installed).
demo: all
	./scripts/demo.sh $(BUILD)/gumsheet

# Every test, in a normal build and under AddressSanitizer and UndefinedBehaviorSanitizer.
test: all test-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DGUMSHEET_SANITIZE=ON -DGUMSHEET_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) out

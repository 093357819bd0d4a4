# Quick start: `make test` and `make run`. See README.md.
.PHONY: deps test run run-kovdir run-nib bench fuzz tsan package clean

deps:
	@scripts/install-deps.sh

test: deps
	@scripts/test.sh

# The file server with a demo drive; kovdir on a demo tree.
run: deps
	@scripts/run.sh

run-kovdir: deps
	@scripts/run-kovdir.sh

# The keypad editor on a scratch copy of a sample text, when there is a display.
run-nib: deps
	@scripts/run-nib.sh

# Benchmarks against peers in one run; RUNS=n sets the runs per command.
bench: deps
	@for script in bench/*.sh; do "$$script" || exit 1; done

# Longer fuzzing on demand: make fuzz FUZZ_SECONDS=600
FUZZ_SECONDS ?= 120
fuzz: deps
	@scripts/fuzz.sh $(FUZZ_SECONDS)

# Debian packages of the programs in build/packages/ (see README, "Install").
package: deps
	@scripts/package.sh

tsan: deps
	cmake -S . -B build/tsan -G Ninja -DKOV_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug
	cmake --build build/tsan -j $$(nproc)
	cd build/tsan && ctest --output-on-failure -j $$(nproc)

clean:
	rm -rf build

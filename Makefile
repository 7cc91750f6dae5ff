# The two commands of a fresh machine: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build/default

.PHONY: deps configure build play test bench clean

deps:
	scripts/install-deps

configure: deps
	cmake --preset default

build: configure
	cmake --build --preset default -j $(JOBS)

play: build
	scripts/play

test: build
	ctest --preset default -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do echo "== $$b"; SDL_VIDEODRIVER=offscreen $$b || exit 1; done

clean:
	rm -rf build

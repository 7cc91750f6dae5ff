# The two commands of a fresh machine: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build/default

.PHONY: deps configure build play test bench install clean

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

# The Debian games layout: PREFIX/games/busline and PREFIX/share/games/busline
# (DESTDIR is honoured for packaging).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf build

# The two commands of a fresh machine: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build/default
ASAN := build/asan
FUZZ := build/fuzz
FUZZ_RUNS ?= 1000000
FUZZ_TARGETS := scene map settings
# intercept_tls_get_addr=0 here and in the asan test preset: GCC 12's runtime takes a
# thread-local block of a loaded library (the GL driver's) that malloc happened to put
# 16 bytes into a page for an old glibc layout, reads a bogus range from the two words
# before it and the leak checker's tracer crashes scanning it at exit. Without the flag
# those blocks are still scanned, as heap reachable from the thread.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build play test asan fuzz bench install clean

deps:
	scripts/install-deps

configure: deps
	cmake --preset default

build: configure
	cmake --build --preset default -j $(JOBS)

play: build
	scripts/play

# The whole suite, with the fuzz corpus replay, then the sanitizer run.
test: build
	ctest --preset default -j $(JOBS)
	$(MAKE) --no-print-directory asan

# Unit tests and corpus replay under AddressSanitizer and UBSan, then one
# headless autopilot trip; the end-to-end tests stay in the default tree.
asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	rm -rf $(ASAN)/autopilot && mkdir -p $(ASAN)/autopilot
	$(SANITIZER_ENV) $(ASAN)/app/busline --headless --fast --autopilot --levels 1 --seed 1 \
	    --data-dir $(ASAN)/autopilot/data --log $(ASAN)/autopilot/run.log 2> $(ASAN)/autopilot/err || \
	    { tail -40 $(ASAN)/autopilot/err; exit 1; }
	tests/app/check_log.sh $(ASAN)/autopilot/run.log
	@grep '^\[info\] busline: scene Gameplay, .*, trips 1,' $(ASAN)/autopilot/run.log

# Long libFuzzer runs (clang): FUZZ_RUNS inputs per target, new finds kept in $(FUZZ)/corpus.
fuzz:
	scripts/install-deps fuzz
	@command -v clang++ >/dev/null || { echo "make fuzz: clang++ is not on PATH (it comes with Debian's clang package)" >&2; exit 1; }
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	    mkdir -p $(FUZZ)/corpus/$$t $(FUZZ)/finds/$$t; \
	    echo "== fuzz_$$t"; \
	    $(FUZZ)/fuzz/fuzz_$$t $(FUZZ)/corpus/$$t fuzz/corpus/$$t -runs=$(FUZZ_RUNS) -max_len=65536 \
	        -timeout=10 -rss_limit_mb=2048 -artifact_prefix=$(FUZZ)/finds/$$t/ -print_final_stats=1 || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do echo "== $$b"; SDL_VIDEODRIVER=offscreen $$b || exit 1; done

# The Debian games layout: PREFIX/games/busline and PREFIX/share/games/busline
# (DESTDIR is honoured for packaging).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf build

# Two commands do all set-up on a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
DEMO_RUN ?= build/demo-run

.PHONY: deps dev asan run test soak bench clean format

deps:
	@scripts/install-deps.sh

dev: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

# The demo as a real code update: publishes its Lua to a local CDN folder,
# serves it with m3cdn on loopback, runs the demo against it, stops m3cdn.
# RUN_ARGS go to m3shell; with --window (make run RUN_ARGS=--window) the run
# has no time limit and lasts until the window is closed.
RUN_ARGS ?=
RUN_LIMIT = $(if $(filter --window,$(RUN_ARGS)),,--seconds 20)
run: dev
	scripts/run-demo.sh build/dev $(DEMO_RUN) $(RUN_LIMIT) --input demo/input.txt $(RUN_ARGS)

# Both builds are tested; the sanitizer run comes last so its summary ends the output.
test: dev asan
	ctest --preset dev
	ctest --preset asan

# The crash campaign of the code update: 200 runs killed at random moments.
soak: dev
	build/dev/tests/tools/update_soak --m3shell build/dev/app/m3shell --m3cdn build/dev/tools/m3cdn \
	  --trials 200 --files 300

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do echo "== $$b"; $$b; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

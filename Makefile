# Two commands do all set-up on a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
DEMO_BUILD ?= demo
DEMO_DATA ?= build/demo-data

.PHONY: deps dev asan run test bench clean format

deps:
	@scripts/install-deps.sh

dev: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

run: dev
	build/dev/app/m3shell --build $(DEMO_BUILD) --data $(DEMO_DATA) --seconds 10 --input demo/input.txt

# Both builds are tested; the sanitizer run comes last so its summary ends the output.
test: dev asan
	ctest --preset dev
	ctest --preset asan

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do echo "== $$b"; $$b; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

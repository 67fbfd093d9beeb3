# The two commands that matter: `make run` and `make test`.
SHELL := /bin/bash
BUILD ?= build/dev
JOBS ?= $(shell nproc)
BACKEND_PORT := 54321

.PHONY: all deps build install uninstall run test test-unit test-web test-backend test-desktop test-e2e bench fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

# Installs for this user under the XDG data directory, in version
# directories with a `current` link and a launcher that updates switch.
install: build
	@scripts/install-app $(BUILD)

uninstall:
	@scripts/uninstall-app

# Builds, starts the local backend with its demo data, and opens the program.
run: build
	@scripts/run-local

test: build
	@JOBS=$(JOBS) scripts/run-tests

test-unit: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-web: deps
	cd web && npx tsc --noEmit -p . && npm run -s lint && npx vitest run

test-backend: deps
	@if [ -f local-backend/package.json ]; then cd local-backend && npm test; fi
	@if [ -f local-backend/package.json ]; then scripts/with-postgres -- bash -c "cd local-backend && npx vitest run"; fi

test-desktop: build
	scripts/with-desktop -- node --test --test-concurrency=1 $(filter-out tests/desktop/tray.test.mjs,$(wildcard tests/desktop/*.test.mjs))
	scripts/with-desktop --tray -- node --test --test-concurrency=1 tests/desktop/tray.test.mjs
	scripts/with-desktop --no-compositor -- node --test --test-concurrency=1 tests/desktop/uncomposited/*.test.mjs

test-e2e: build
	@if [ -d web/e2e ]; then RDZ_WEB_DIST=$(BUILD)/web-dist node --test --test-concurrency=1 web/e2e/; fi

bench: build
	@scripts/run-bench

fuzz: deps
	@scripts/fuzz

clean:
	rm -rf build web/dist

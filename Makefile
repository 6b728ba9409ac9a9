# The two commands: `make run` and `make test` (and `make bench`).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: bootstrap configure build test run bench clean

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@scripts/qmllint-all $(BUILD)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	@scripts/install-desktop-entry $(BUILD)/quillar
	@$(BUILD)/quillar

bench: configure
	@cmake --build $(BUILD) --target bench -j $(JOBS)

clean:
	@rm -rf $(BUILD)

# The two commands: `make run` and `make test` (and `make bench`).
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
# The model tests that run under the sanitizers: the areas the journeys walk through, and ink, whose drawing decoder
# reads bytes from outside.
SANITIZED_AREAS ?= app library zozudu ink
SANITIZED_LABELS ?= ^area:(app|library|zozudu|ink)$$
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: bootstrap configure build test run bench sanitize clean

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@scripts/qmllint-all $(BUILD)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# `make run PDF=paper.pdf` opens the PDF pane's test window on a paper instead of the app.
run: build
	@scripts/install-desktop-entry $(BUILD)/quillar
	@$(BUILD)/quillar $(if $(PDF),--pdf-pane "$(PDF)")

bench: configure
	@cmake --build $(BUILD) --target bench -j $(JOBS)

# The journeys and the model tests built with AddressSanitizer and UndefinedBehaviorSanitizer, in their own folder.
sanitize: bootstrap
	@cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DQUILLAR_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target quillar quillarjourney $(addprefix tests_,$(SANITIZED_AREAS))
	@cd $(SANITIZE_BUILD) && ctest --output-on-failure -L journeys
	@cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS) -L '$(SANITIZED_LABELS)'

clean:
	@rm -rf $(BUILD) $(SANITIZE_BUILD)

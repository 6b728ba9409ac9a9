#include "Quillar/ink/reading/ReadingInkPlacementBuilder.h"

#include <mutex>

namespace quillar {

namespace {
// Installed at start-up or by a test; read from the worker that builds, so kept behind a lock.
std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}
ReadingInkPlacementBuilder::Build& slot() {
    static ReadingInkPlacementBuilder::Build build;
    return build;
}
}  // namespace

void ReadingInkPlacementBuilder::install(Build build) {
    std::lock_guard guard(lock());
    slot() = std::move(build);
}

std::optional<ReadingInkPlacementTable> ReadingInkPlacementBuilder::build(const Input& input) {
    Build build;
    {
        std::lock_guard guard(lock());
        build = slot();
    }
    if (!build) return std::nullopt;
    return build(input);
}

}  // namespace quillar

#include "Quillar/reading/index/ReadingModeIndex.h"

namespace quillar {

namespace {
ReadingModeIndex::Accessors& slot() {
    static ReadingModeIndex::Accessors accessors;  // installed once at start-up, or by a test
    return accessors;
}
}  // namespace

void ReadingModeIndex::install(Accessors accessors) { slot() = std::move(accessors); }
const ReadingModeIndex::Accessors& ReadingModeIndex::installed() { return slot(); }

}  // namespace quillar

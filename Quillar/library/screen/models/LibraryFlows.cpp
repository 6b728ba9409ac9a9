// The flows' set-up and the operations that belong to no group of their own yet.
#include "Quillar/library/screen/models/LibraryFlows.h"

#include "Quillar/library/models/LibraryScreenModel.h"

namespace quillar {

LibraryFlows::LibraryFlows(LibraryScreenModel& screen, Services services)
    : screen_(&screen), services_(std::move(services)) {}

LibraryFlows::~LibraryFlows() = default;

void LibraryFlows::scheduleLibraryHints() {
    if (auto* s = screen()) s->neighbours().registerLaunchHints();
}

}  // namespace quillar

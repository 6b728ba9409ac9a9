#pragma once
// The library screen's cheap look for remote changes: when the model shows a catalogue that a dated refresh would
// update, it asks the library's version (at most once per 30 seconds across all triggers) and refreshes only when
// the version moved and the changes since the stored version touch the catalogue. An answer that arrives after
// the active account or the scope changed is dropped; a failed request ends the check without a word.
#include <QPointer>
#include <memory>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/TaskCompletion.h"

namespace quillar {

class CatalogSyncSource;
class LibraryModel;

class LibraryChangeCheck {
public:
    static constexpr auto throttle = std::chrono::seconds(30);

    // Main queue; finishes when the check, and a refresh it started, have ended.
    static std::shared_ptr<TaskCompletion> run(std::shared_ptr<CatalogSyncSource> source, TimePoint now,
                                               QPointer<LibraryModel> model);

    // Whether a check stamped at `last` may run at `now`. A stamp later than now (a clock set back) counts as
    // stale, so it cannot block checks until the clock passes it again.
    static bool isDue(std::optional<TimePoint> last, TimePoint now);
};

}  // namespace quillar

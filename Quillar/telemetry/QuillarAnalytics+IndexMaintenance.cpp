#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

void QuillarAnalytics::trackIndexMaintenance(std::int64_t structures, std::int64_t embedded,
                                             std::int64_t handwritingPages, bool cutOff) {
    trackSignal("Index.maintenance", {{"structure", countBucket(structures)},
                                      {"embedded", countBucket(embedded)},
                                      {"handwriting_pages", countBucket(handwritingPages)},
                                      {"cut_off", cutOff ? "1" : "0"}});
}

}  // namespace quillar

#pragma once
// When and by which route each paper's opening began, so the reader can time the open once the paper shows. One
// process-wide table keyed by file id; any thread.
#include <optional>
#include <string>

#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

class PaperOpenTiming {
public:
    struct Start {
        QuillarAnalytics::ReaderVia via;
        double uptime = 0;  // seconds of system uptime
        bool operator==(const Start&) const = default;
    };

    // Remembers the route and the current uptime under the file id, replacing an earlier start; ignored without a
    // route or with an empty id.
    static void markOpenStarted(std::optional<QuillarAnalytics::ReaderVia> via, const std::string& fileId);
    // The start remembered for the file id, if any.
    static std::optional<Start> openStarted(const std::string& fileId);
    static void resetForTesting();
};

}  // namespace quillar

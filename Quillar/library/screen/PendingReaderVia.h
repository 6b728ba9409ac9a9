#pragma once
// The route of the paper open in progress, kept for the reader to report with its screen view: one process-wide
// byte holding a reader route's number, or 19 for none. Any thread.
#include <optional>

#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

class PendingReaderVia {
public:
    static constexpr unsigned char none = 19;

    static void set(std::optional<QuillarAnalytics::ReaderVia> via);
    static std::optional<QuillarAnalytics::ReaderVia> current();
    // The route, leaving none behind.
    static std::optional<QuillarAnalytics::ReaderVia> take();
};

}  // namespace quillar

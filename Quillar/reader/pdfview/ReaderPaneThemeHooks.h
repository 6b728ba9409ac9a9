#pragma once
// What the reader gives a pane for research themes: a token that asks for the selection to be sent, the receiver of
// the send's outcome, the receiver of whether the pane's selection has text, and a passage to reveal.
#include <cstdint>
#include <functional>
#include <optional>

#include "Quillar/themes/ThemeCaptureOutcome.h"
#include "Quillar/themes/ThemeRevealRequest.h"

namespace quillar {

struct ReaderPaneThemeHooks {
    std::uint64_t token = 0;
    std::function<void(const ThemeCaptureOutcome&)> onSend;
    std::function<void(bool)> onSelectionPresence;
    std::optional<ThemeRevealRequest> reveal;
};

}  // namespace quillar

#pragma once
// What sending a passage to a research theme gave: the capture, or nothing selected to send.
#include <optional>
#include <utility>

#include "Quillar/themes/ThemeCapture.h"

namespace quillar {

struct ThemeCaptureOutcome {
    std::optional<ThemeCapture> captured;  // none: noSelection

    static ThemeCaptureOutcome capturedWith(ThemeCapture capture) { return {std::move(capture)}; }
    static ThemeCaptureOutcome noSelection() { return {}; }
    bool isNoSelection() const { return !captured; }
    bool operator==(const ThemeCaptureOutcome&) const = default;
};

}  // namespace quillar

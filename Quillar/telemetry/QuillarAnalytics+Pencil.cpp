#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

void QuillarAnalytics::trackPencilGesture(int code) {
    static constexpr const char* actions[] = {"eraser", "previous", "palette"};
    if (code < 1 || code > 3) return;
    trackSignal("Pencil.gesture", {{"action", actions[code - 1]}});
}

}  // namespace quillar

#pragma once
// Whether the user asked the desktop for less motion: GNOME's "enable-animations" switched off (the schema
// org.gnome.desktop.interface, read through GSettings when it is installed). False where the desktop has no such
// setting. Read on every call, so a change applies to the next animation. Tests set the answer.
#include <optional>

namespace quillar::platform {

class ReduceMotion {
public:
    static bool isEnabled();
    // A fixed answer (none: ask the desktop again).
    static void setOverrideForTesting(std::optional<bool> enabled);
};

}  // namespace quillar::platform

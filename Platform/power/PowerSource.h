#pragma once
// Whether the machine runs on external power, read from the kernel's power-supply class. Work that may wait for a
// charger (the library index's idle-time upkeep) asks this before it starts.
#include <filesystem>

namespace quillar::platform {

class PowerSource {
public:
    static constexpr const char* systemRoot = "/sys/class/power_supply";

    // `root` is the folder of power supplies; tests hand in a folder of their own.
    explicit PowerSource(std::filesystem::path root = systemRoot);

    // True when a mains (or other non-battery) supply is online, when the machine has no battery of its own (a
    // desktop; also when the folder cannot be read), or when one of its batteries is charging. False only when
    // every sign says the machine lives on its battery.
    bool isOnExternalPower() const;

private:
    std::filesystem::path root_;
};

}  // namespace quillar::platform

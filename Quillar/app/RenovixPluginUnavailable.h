#pragma once
// Why the updater plug-in could not be used; the description is the detail itself.
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class RenovixPluginUnavailable : public Error {
public:
    static constexpr const char* notInPlugIns = "QuillarRenovix.bundle not in PlugIns";
    static constexpr const char* didNotLoad = "QuillarRenovix.bundle did not load";
    static constexpr const char* lacksProtocol = "principal class lacks QuillarRenovixUpdaterProtocol";

    explicit RenovixPluginUnavailable(std::string detail) : Error(detail), detail_(std::move(detail)) {}
    const std::string& detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

}  // namespace quillar

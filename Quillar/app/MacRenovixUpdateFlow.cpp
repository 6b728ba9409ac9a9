#include "Quillar/app/MacRenovixUpdateFlow.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quillar {

std::optional<RenovixUpdateEvent> MacRenovixUpdateFlow::event(std::int64_t code) {
    if (code < 0 || code > 6) return std::nullopt;
    return RenovixUpdateEvent(code);
}

std::optional<double> MacRenovixUpdateFlow::validFraction(double fraction) {
    if (std::isnan(fraction) || fraction < 0 || fraction > 1) return std::nullopt;
    return fraction;
}

MacRenovixUpdateFlow::Phase MacRenovixUpdateFlow::phaseAfter(RenovixUpdateEvent event, double fraction,
                                                             const std::optional<std::string>& text) {
    switch (event) {
    case RenovixUpdateEvent::checking: return Phase::checking();
    case RenovixUpdateEvent::updateFound: return Phase::downloading(std::nullopt);
    case RenovixUpdateEvent::downloading: return Phase::downloading(validFraction(fraction));
    case RenovixUpdateEvent::extracting: return Phase::extracting(validFraction(fraction));
    case RenovixUpdateEvent::readyToInstall: return Phase::installing();
    case RenovixUpdateEvent::failedOrInformational:
    case RenovixUpdateEvent::noUpdate: return Phase::failed(text);
    }
    return Phase::idle();
}

const char* MacRenovixUpdateFlow::name(Phase::Kind kind) {
    switch (kind) {
    case Phase::Kind::idle: return "idle";
    case Phase::Kind::checking: return "checking";
    case Phase::Kind::downloading: return "downloading";
    case Phase::Kind::extracting: return "extracting";
    case Phase::Kind::installing: return "installing";
    case Phase::Kind::failed: return "failed";
    }
    return "idle";
}

std::string MacRenovixUpdateFlow::describeFraction(double fraction) {
    if (!std::isfinite(fraction)) return std::isnan(fraction) ? "nan" : (fraction > 0 ? "inf" : "-inf");
    char text[64];
    if (fraction == std::floor(fraction) && std::fabs(fraction) < 1e15) {
        std::snprintf(text, sizeof text, "%.1f", fraction);
    } else {
        std::snprintf(text, sizeof text, "%.17g", fraction);
        // The shortest form that reads back the same.
        for (int precision = 1; precision <= 17; ++precision) {
            char shorter[64];
            std::snprintf(shorter, sizeof shorter, "%.*g", precision, fraction);
            if (std::strtod(shorter, nullptr) == fraction) {
                return shorter;
            }
        }
    }
    return text;
}

std::string MacRenovixUpdateFlow::describe(const Phase& phase) {
    std::string text = name(phase.kind);
    switch (phase.kind) {
    case Phase::Kind::downloading:
    case Phase::Kind::extracting:
        return text + "(" + (phase.fraction ? describeFraction(*phase.fraction) : "-") + ")";
    case Phase::Kind::failed: return text + "(" + (phase.message ? "\"" + *phase.message + "\"" : "-") + ")";
    default: return text;
    }
}

}  // namespace quillar

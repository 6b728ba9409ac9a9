#pragma once
// The phases of an in-place update and how the plug-in's events move between them.
#include <cstdint>
#include <optional>
#include <string>

namespace quillar {

// The plug-in's event codes; any other code is no event.
enum class RenovixUpdateEvent : std::int64_t {
    checking = 0,
    updateFound = 1,
    downloading = 2,
    extracting = 3,
    readyToInstall = 4,
    failedOrInformational = 5,
    noUpdate = 6,
};

struct MacRenovixUpdateFlow {
    struct Phase {
        enum class Kind { idle, checking, downloading, extracting, installing, failed };
        Kind kind = Kind::idle;
        // From 0 to 1, for downloading and extracting.
        std::optional<double> fraction;
        // For failed: the plug-in's text.
        std::optional<std::string> message;

        bool operator==(const Phase&) const = default;
        static Phase idle() { return {}; }
        static Phase checking() { return {Kind::checking}; }
        static Phase downloading(std::optional<double> f) { return {Kind::downloading, f}; }
        static Phase extracting(std::optional<double> f) { return {Kind::extracting, f}; }
        static Phase installing() { return {Kind::installing}; }
        static Phase failed(std::optional<std::string> m) { return {Kind::failed, std::nullopt, std::move(m)}; }
    };

    static std::optional<RenovixUpdateEvent> event(std::int64_t code);
    // The fraction when it lies from 0 to 1 inclusive; none for -1, NaN or anything else.
    static std::optional<double> validFraction(double fraction);
    // The phase an event leads to.
    static Phase phaseAfter(RenovixUpdateEvent event, double fraction, const std::optional<std::string>& text);
    // "idle", "checking", "downloading(0.5)", "downloading(-)", "failed(\"text\")", "failed(-)" …
    static std::string describe(const Phase& phase);
    // The fraction as sent, as a decimal number: "-1.0", "0.5".
    static std::string describeFraction(double fraction);
    // The phase's name for views: "idle", "checking", "downloading", "extracting", "installing", "failed".
    static const char* name(Phase::Kind kind);
};

}  // namespace quillar

#pragma once
// A paper whose data the system no longer trusts: a subsystem raised a hold on its file id, of one kind, with a
// reason code of its own. One file carries at most one hold of each kind.
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct QuillarIntegrityHold {
    // In this order; the first two stop writes of the paper's data.
    enum class Kind { loadFailed, writeRefused, remoteDistrusted, remoteClockSkew, cloudBreaker };

    Kind kind = Kind::loadFailed;
    std::string fileId;
    std::optional<std::string> displayTitle;
    std::string reasonCode;
    std::optional<std::string> quarantinedPath;
    TimePoint at;

    bool operator==(const QuillarIntegrityHold&) const = default;

    // fileId + "|" + the kind's raw value.
    std::string id() const;
    bool stopsWrites() const { return stopsWrites(kind); }
    // The reason text in the interface language.
    std::string localizedReason() const;

    static std::string rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(const std::string& raw);
    static bool stopsWrites(Kind kind) { return kind == Kind::loadFailed || kind == Kind::writeRefused; }
    static std::string reasonKey(Kind kind);
};

}  // namespace quillar

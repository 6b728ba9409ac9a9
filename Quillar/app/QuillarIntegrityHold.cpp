#include "Quillar/app/QuillarIntegrityHold.h"

#include <array>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

struct KindRow {
    QuillarIntegrityHold::Kind kind;
    const char* raw;
    const char* key;
};

constexpr std::array<KindRow, 5> kinds = {{
    {QuillarIntegrityHold::Kind::loadFailed, "loadFailed", "integrity.hold.load_failed"},
    {QuillarIntegrityHold::Kind::writeRefused, "writeRefused", "integrity.hold.write_refused"},
    {QuillarIntegrityHold::Kind::remoteDistrusted, "remoteDistrusted", "integrity.hold.remote_distrusted"},
    {QuillarIntegrityHold::Kind::remoteClockSkew, "remoteClockSkew", "integrity.hold.remote_clock_skew"},
    {QuillarIntegrityHold::Kind::cloudBreaker, "cloudBreaker", "integrity.hold.cloud_breaker"},
}};

const KindRow& row(QuillarIntegrityHold::Kind kind) { return kinds[static_cast<std::size_t>(kind)]; }

}  // namespace

std::string QuillarIntegrityHold::id() const { return fileId + "|" + rawValue(kind); }

std::string QuillarIntegrityHold::localizedReason() const { return L10nCatalog::localizedText(reasonKey(kind)); }

std::string QuillarIntegrityHold::rawValue(Kind kind) { return row(kind).raw; }

std::optional<QuillarIntegrityHold::Kind> QuillarIntegrityHold::kindFromRawValue(const std::string& raw) {
    for (const auto& candidate : kinds) {
        if (raw == candidate.raw) return candidate.kind;
    }
    return std::nullopt;
}

std::string QuillarIntegrityHold::reasonKey(Kind kind) { return row(kind).key; }

}  // namespace quillar

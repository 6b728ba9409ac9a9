#pragma once
// Local PDF copies about to be removed, waiting for the user's confirmation: one document's, or the selection's
// as it stands when the removal runs (no snapshot of it is kept).
#include <optional>
#include <string>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

struct PendingLocalPDFRemoval {
    std::optional<RemoteDocument> single;  // none: the selection

    static PendingLocalPDFRemoval one(RemoteDocument document) { return {std::move(document)}; }
    static PendingLocalPDFRemoval selected() { return {}; }
    bool isSelected() const { return !single.has_value(); }
    std::string identity() const { return single ? "single-" + single->id : "selected"; }
    bool operator==(const PendingLocalPDFRemoval&) const = default;
};

}  // namespace quillar

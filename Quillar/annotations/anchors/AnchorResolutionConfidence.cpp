#include "Quillar/annotations/anchors/AnchorResolutionConfidence.h"

namespace quillar {

std::optional<AnchorResolutionConfidence> anchorResolutionConfidence(std::int64_t raw) {
    if (raw < 1 || raw > 4) return std::nullopt;
    return static_cast<AnchorResolutionConfidence>(raw);
}

std::string_view name(AnchorResolutionConfidence confidence) {
    switch (confidence) {
    case AnchorResolutionConfidence::exactBlock: return "exactBlock";
    case AnchorResolutionConfidence::fingerprint: return "fingerprint";
    case AnchorResolutionConfidence::quoteInSection: return "quoteInSection";
    case AnchorResolutionConfidence::quoteInDocument: return "quoteInDocument";
    }
    return "quoteInDocument";
}

}  // namespace quillar

// The texts lists and the history show for an annotation: its kind, its sync state and its author.
#include "Quillar/annotations/TextAnnotation.h"

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/MacModelLabel.h"

namespace quillar {

namespace {

// The first `count` user-perceived characters of a text (all of a shorter one).
std::string leadingCharacters(const std::string& text, std::size_t count) {
    std::string out;
    std::size_t taken = 0;
    for (const std::string& character : graphemes(text)) {
        if (taken++ == count) break;
        out += character;
    }
    return out;
}

}  // namespace

std::string TextAnnotation::kindLabel() const { return quillar::kindLabel(kind); }

std::optional<std::string> TextAnnotation::syncStatusLabel() const {
    switch (pendingOp) {
        case AnnotationPendingOp::none:
            if (!serverAnnotationKey) return std::nullopt;
            return L10nCatalog::localizedText("annotation.sync.synced");
        case AnnotationPendingOp::create: return L10nCatalog::localizedText("annotation.sync.unsynced");
        case AnnotationPendingOp::update: return L10nCatalog::localizedText("annotation.sync.update_pending");
        case AnnotationPendingOp::delete_: return L10nCatalog::localizedText("annotation.sync.delete_pending");
        case AnnotationPendingOp::conflict: return L10nCatalog::localizedText("annotation.sync.conflict");
    }
    return std::nullopt;
}

std::string TextAnnotation::authorLabel() const {
    if (authorDisplayName && !authorDisplayName->empty()) return *authorDisplayName;
    if (authorProfileId && !authorProfileId->empty())
        return "profile " + leadingCharacters(*authorProfileId, 8) + "\u2026";
    if (auto mac = macModelLabel()) return *mac;
    return DiagnosticsLog::deviceDescription();
}

}  // namespace quillar

// The change log: one entry per change, attributed to the annotation's author or to the local user, newest first
// and at most maxHistory long.
#include "Quillar/annotations/models/AnnotationDocument.h"

#include "Quillar/foundation/account/ProfileDirectory.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

constexpr std::size_t summaryCharacters = 120;

// The first 120 user-perceived characters of the text, else of the comment, each trimmed; none when both are empty.
std::optional<std::string> summaryOf(const TextAnnotation& annotation) {
    for (const auto* source : {&annotation.text, &annotation.comment}) {
        const auto trimmed = trimmedNonEmpty(*source);
        if (!trimmed) continue;
        std::string summary;
        std::size_t taken = 0;
        for (const std::string& character : graphemes(*trimmed)) {
            if (taken++ == summaryCharacters) break;
            summary += character;
        }
        return summary;
    }
    return std::nullopt;
}

std::string lowercaseUUID() {
    std::string id = makeUUIDString();
    for (char& c : id) c = char(std::tolower(static_cast<unsigned char>(c)));
    return id;
}

}  // namespace

void AnnotationDocument::recordHistory(AnnotationHistoryAction action, const TextAnnotation& annotation,
                                       bool actorIsAuthor, const std::optional<TextAnnotation>& before) {
    AnnotationHistoryEntry entry;
    if (actorIsAuthor) {
        entry.actorProfileId = annotation.authorProfileId;
        entry.actorDisplayName = annotation.authorLabel();
    } else {
        entry.actorProfileId = localActorProfileID_;
        std::optional<std::string> known;
        if (const auto profiles = profiles_.lock()) known = profiles->displayName(localActorProfileID_);
        entry.actorDisplayName = known ? *known : localActorName_;
    }
    entry.summary = summaryOf(annotation);
    entry.id = lowercaseUUID();
    entry.at = now();
    entry.action = action;
    entry.before = before;
    entry.annotationId = annotation.id;
    entry.kind = annotation.kind;
    entry.page = annotation.positions.empty() ? 1 : annotation.positions.front().page;

    changeLog_.insert(changeLog_.begin(), std::move(entry));
    // A log read from a file keeps its length until the next entry.
    if (changeLog_.size() > maxHistory) changeLog_.resize(maxHistory);
    emit changeLogChanged();
}

}  // namespace quillar

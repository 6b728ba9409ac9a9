#include "Quillar/annotations/AnnotationHistoryAction.h"

#include <array>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

using A = AnnotationHistoryAction;

struct Names {
    A action;
    std::string_view raw;
    const char* titleKey;
};

constexpr std::array<Names, 9> names{{
    {A::created, "created", "history.action.created"},
    {A::updated, "updated", "history.action.updated"},
    {A::deleted, "deleted", "history.action.deleted"},
    {A::restored, "restored", "history.action.restored"},
    {A::undid, "undid", "history.action.undid"},
    {A::redid, "redid", "history.action.redid"},
    {A::syncedFromRemote, "syncedFromRemote", "history.action.synced_remote"},
    {A::conflictKeptLocal, "conflictKeptLocal", "history.action.conflict_local"},
    {A::conflictKeptRemote, "conflictKeptRemote", "history.action.conflict_remote"},
}};

const Names& namesOf(A action) {
    for (const Names& n : names)
        if (n.action == action) return n;
    return names[0];
}

}  // namespace

std::string_view rawValue(AnnotationHistoryAction action) { return namesOf(action).raw; }

std::optional<AnnotationHistoryAction> enumFromRawValue(std::type_identity<AnnotationHistoryAction>,
                                                        std::string_view raw) {
    for (const Names& n : names)
        if (n.raw == raw) return n.action;
    return std::nullopt;
}

std::string localizedTitle(AnnotationHistoryAction action) {
    return L10nCatalog::localizedText(namesOf(action).titleKey);
}

}  // namespace quillar

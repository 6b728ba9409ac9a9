#pragma once
// What a change-log entry records. The raw value is the case name.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillar {

enum class AnnotationHistoryAction {
    created,
    updated,
    deleted,
    restored,
    undid,
    redid,
    syncedFromRemote,
    conflictKeptLocal,
    conflictKeptRemote,
};

std::string_view rawValue(AnnotationHistoryAction action);
std::optional<AnnotationHistoryAction> enumFromRawValue(std::type_identity<AnnotationHistoryAction>,
                                                        std::string_view raw);

// The localised title: "history.action." followed by created, updated, deleted, restored, undid, redid,
// synced_remote, conflict_local or conflict_remote.
std::string localizedTitle(AnnotationHistoryAction action);

}  // namespace quillar

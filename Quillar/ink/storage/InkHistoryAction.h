#pragma once
// What one change of a paper's ink was; stored in the ink history as its raw value, the case name.
#include <optional>
#include <string_view>
#include <type_traits>

namespace quillar {

enum class InkHistoryAction {
    drew,
    erased,
    replacedFromCloud,
    addedFromCloud,
    restoredFromBackup,
    restoredPrevious,
    migratedGeneration,
    reanchored,
};

std::string_view rawValue(InkHistoryAction action);
// Exact and case-sensitive; any other text is no action.
std::optional<InkHistoryAction> enumFromRawValue(std::type_identity<InkHistoryAction>, std::string_view raw);

}  // namespace quillar

#include "Quillar/ink/storage/InkHistoryAction.h"

#include <array>

namespace quillar {

namespace {

constexpr std::array<std::string_view, 8> rawValues{
    "drew", "erased", "replacedFromCloud", "addedFromCloud", "restoredFromBackup", "restoredPrevious",
    "migratedGeneration", "reanchored",
};

}  // namespace

std::string_view rawValue(InkHistoryAction action) { return rawValues[static_cast<std::size_t>(action)]; }

std::optional<InkHistoryAction> enumFromRawValue(std::type_identity<InkHistoryAction>, std::string_view raw) {
    for (std::size_t i = 0; i < rawValues.size(); ++i)
        if (rawValues[i] == raw) return static_cast<InkHistoryAction>(i);
    return std::nullopt;
}

}  // namespace quillar

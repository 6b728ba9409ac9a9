#pragma once
// What the watch folder does with a PDF that appears in it.
#include "Quillar/foundation/records/LabelledEnum.h"

namespace quillar {

enum class WatchFolderMode { importOnly, renameOnly, renameAndImport };

template <>
struct EnumRawValues<WatchFolderMode> {
    static constexpr std::array<std::string_view, 3> values = {"importOnly", "renameOnly", "renameAndImport"};
};

template <>
struct EnumLabelPrefix<WatchFolderMode> {
    static constexpr const char* prefix = "watch_folder.mode.";
};

}  // namespace quillar

#include "Quillar/library/catalog/records/RemoteFile.h"

#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

QUILLAR_RECORD_EQUALITY_AND_HASH(RemoteFile)

std::string displayName(const RemoteFile& file) {
    for (const auto* name : {&file.title, &file.fileName}) {
        if (!*name) continue;
        auto trimmed = trimmingWhitespaceAndNewlines(std::string_view(**name));
        if (!trimmed.empty()) return trimmed;
    }
    return "PDF";
}

}  // namespace quillar

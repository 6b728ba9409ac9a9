#include "Quillar/zozudu/ZozuduFileFacts.h"

#include <algorithm>
#include <cctype>

#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

namespace {

std::string asciiLowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isBlank(const std::optional<std::string>& text) {
    return !text || trimmingWhitespaceAndNewlines(std::string_view(*text)).empty();
}

}  // namespace

std::optional<std::string> normalizedMD5Hex(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string trimmed = trimmingWhitespaceAndNewlines(std::string_view(*text));
    if (trimmed.size() != 32) return std::nullopt;
    if (!std::all_of(trimmed.begin(), trimmed.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    return asciiLowercased(std::move(trimmed));
}

bool isLinkedFile(const RemoteDocument& document) {
    return document.fileLinkMode && asciiLowercased(*document.fileLinkMode) == "linked_file";
}

bool isStoredPersonalFile(const RemoteDocument& document) {
    return document.fileID && isBlank(document.groupID) && !isLinkedFile(document) &&
           !document.id.starts_with("sample-");
}

}  // namespace quillar

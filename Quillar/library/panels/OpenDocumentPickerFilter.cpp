#include "Quillar/library/panels/OpenDocumentPickerFilter.h"

#include <algorithm>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

bool containsFolded(const std::string& text, const std::string& foldedNeedle) {
    return caseFolded(std::string_view(text)).find(foldedNeedle) != std::string::npos;
}

bool anyContains(const std::vector<std::string>& texts, const std::string& foldedNeedle) {
    return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return containsFolded(t, foldedNeedle); });
}

}  // namespace

std::vector<RemoteDocument> filterDocuments(const std::vector<RemoteDocument>& documents, const std::string& query) {
    const auto trimmed = trimmingWhitespaceAndNewlines(std::string_view(query));
    if (trimmed.empty()) return documents;
    // Folded once per text: letter case is ignored, accents are not.
    const auto needle = caseFolded(std::string_view(trimmed));
    std::vector<RemoteDocument> listed;
    for (const auto& document : documents) {
        if (containsFolded(document.title, needle) || anyContains(document.authors, needle) ||
            anyContains(document.tags, needle))
            listed.push_back(document);
    }
    return listed;
}

}  // namespace quillar

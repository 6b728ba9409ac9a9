#include "Quillar/reader/pdfpane/menu/PDFPaneMenu.h"

#include <algorithm>

namespace quillar {

namespace {

const PDFPaneMenuEntry* findIn(const std::vector<PDFPaneMenuEntry>& entries, const std::string& identifier) {
    for (const auto& entry : entries) {
        if (entry.identifier == identifier) return &entry;
        if (const auto* found = findIn(entry.children, identifier)) return found;
    }
    return nullptr;
}

}  // namespace

bool PDFPaneMenu::insertSiblingBefore(const std::string& identifier, PDFPaneMenuEntry entry) {
    return insertSibling(identifier, std::move(entry), false);
}

bool PDFPaneMenu::insertSiblingAfter(const std::string& identifier, PDFPaneMenuEntry entry) {
    return insertSibling(identifier, std::move(entry), true);
}

bool PDFPaneMenu::insertSibling(const std::string& identifier, PDFPaneMenuEntry entry, bool after) {
    // Two entries under one identifier would make lookups and triggers ambiguous.
    if (!entry.identifier.empty() && find(entry.identifier)) return false;
    const auto anchor = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const PDFPaneMenuEntry& e) { return e.identifier == identifier; });
    if (anchor == entries_.end()) {
        if (after) entries_.push_back(std::move(entry));
        else entries_.insert(entries_.begin(), std::move(entry));
        return true;
    }
    entries_.insert(after ? anchor + 1 : anchor, std::move(entry));
    return true;
}

const PDFPaneMenuEntry* PDFPaneMenu::find(const std::string& identifier) const {
    if (identifier.empty()) return nullptr;
    return findIn(entries_, identifier);
}

const PDFPaneMenuEntry* PDFPaneMenu::entryAt(const std::vector<int>& path) const {
    const std::vector<PDFPaneMenuEntry>* level = &entries_;
    const PDFPaneMenuEntry* entry = nullptr;
    for (int index : path) {
        if (index < 0 || static_cast<std::size_t>(index) >= level->size()) return nullptr;
        entry = &(*level)[static_cast<std::size_t>(index)];
        level = &entry->children;
    }
    return entry;
}

std::vector<std::string> PDFPaneMenu::identifiers() const {
    std::vector<std::string> ids;
    ids.reserve(entries_.size());
    for (const auto& entry : entries_) ids.push_back(entry.identifier);
    return ids;
}

}  // namespace quillar

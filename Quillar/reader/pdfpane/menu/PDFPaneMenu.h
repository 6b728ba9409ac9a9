#pragma once
// A PDF pane's menu as it is built: top-level entries around the standard Edit group (Copy), into which the
// pane's features insert their own entries directly before or directly after that group. Every menu the pane
// shows is a context menu (of the selection or of a point on a page).
#include <optional>
#include <string>
#include <vector>

#include "Quillar/reader/pdfpane/menu/PDFPaneMenuEntry.h"

namespace quillar {

class PDFPaneMenu {
public:
    static constexpr const char* standardEditIdentifier = "com.quillar.zozudu.edit";

    PDFPaneMenu() = default;
    explicit PDFPaneMenu(std::vector<PDFPaneMenuEntry> entries) : entries_(std::move(entries)) {}

    const std::vector<PDFPaneMenuEntry>& entries() const { return entries_; }
    std::vector<PDFPaneMenuEntry>& entries() { return entries_; }
    bool isEmpty() const { return entries_.empty(); }

    // Inserts `entry` as a sibling directly before (or after) the top-level entry with `identifier`; without
    // such an entry it goes at the start (or the end). An entry whose identifier is already used replaces nothing
    // and is not inserted; false then.
    bool insertSiblingBefore(const std::string& identifier, PDFPaneMenuEntry entry);
    bool insertSiblingAfter(const std::string& identifier, PDFPaneMenuEntry entry);

    // Depth-first, submenus and inline groups included.
    const PDFPaneMenuEntry* find(const std::string& identifier) const;
    // Index path of the command reached by `path` (indexes into entries, then children), if it is one.
    const PDFPaneMenuEntry* entryAt(const std::vector<int>& path) const;
    // The top-level identifiers, in order (empty ones included), for logs and tests.
    std::vector<std::string> identifiers() const;

private:
    bool insertSibling(const std::string& identifier, PDFPaneMenuEntry entry, bool after);
    std::vector<PDFPaneMenuEntry> entries_;
};

}  // namespace quillar

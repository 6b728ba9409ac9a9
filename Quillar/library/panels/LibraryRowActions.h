#pragma once
// The actions a document row offers: the short set behind a trailing swipe and the full set of its context menu,
// chosen by where the row is (sample paper, trash, a collection) and what the paper has (a local PDF, cards, other
// PDF attachments). Rows offer neither while the screen is selecting. A plain value per entry.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillar {

enum class LibraryRowAction {
    select,
    restore,
    removeLocalPDF,
    addToCollection,
    markRead,
    markUnread,
    citeBibTeX,
    citeKey,
    paperCards,
    otherPDFs,
    removeFromCollection,
    moveToTrash,
    divider,
};

struct LibraryRowActionEntry {
    LibraryRowAction action = LibraryRowAction::divider;
    std::string titleKey;
    std::string symbol;
    std::string tint;          // swipe tint: "blue", "orange", "indigo", or empty
    bool destructive = false;
    bool enabled = true;

    bool operator==(const LibraryRowActionEntry&) const = default;
};

struct LibraryRowActions {
    struct Facts {
        bool isSelecting = false;
        bool isSample = false;
        bool inTrash = false;
        bool inCollection = false;
        bool hasLocalPDF = false;
        bool isRead = false;
        bool selectDisabled = false;   // the synthetic fixture or bulk work
        bool offersPaperCards = false;
        bool offersOtherPDFs = false;
        bool offersCitations = false;  // citations can be copied now
    };

    static std::vector<LibraryRowActionEntry> swipeActions(const Facts& facts);
    static std::vector<LibraryRowActionEntry> contextMenu(const Facts& facts);
    static LibraryRowActionEntry entry(LibraryRowAction action);

    // "select", "restore", "removeLocalPDF", … as the views name the entries.
    static std::string_view rawValue(LibraryRowAction action);
    static std::optional<LibraryRowAction> fromRawValue(std::string_view raw);
};

}  // namespace quillar

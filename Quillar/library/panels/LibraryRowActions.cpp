#include "Quillar/library/panels/LibraryRowActions.h"

#include <array>
#include <utility>

namespace quillar {

namespace {

struct Definition {
    LibraryRowAction action;
    const char* raw;
    const char* titleKey;
    const char* symbol;
    bool destructive;
};

constexpr std::array definitions{
    Definition{LibraryRowAction::select, "select", "library.action.select", "checkmark.circle", false},
    Definition{LibraryRowAction::restore, "restore", "library.org.restore", "arrow.uturn.backward", false},
    Definition{LibraryRowAction::removeLocalPDF, "removeLocalPDF", "library.local_pdf.remove",
               "iphone.and.arrow.forward", true},
    Definition{LibraryRowAction::addToCollection, "addToCollection", "library.org.add_to_collection",
               "folder.badge.plus", false},
    Definition{LibraryRowAction::markRead, "markRead", "library.org.mark_read", "envelope.open", false},
    Definition{LibraryRowAction::markUnread, "markUnread", "library.org.mark_unread", "envelope.badge", false},
    Definition{LibraryRowAction::citeBibTeX, "citeBibTeX", "cite.menu.bibtex", "text.quote", false},
    Definition{LibraryRowAction::citeKey, "citeKey", "cite.menu.key", "key", false},
    Definition{LibraryRowAction::paperCards, "paperCards", "ai.cards.view.title", "rectangle.stack.badge.person.crop",
               false},
    Definition{LibraryRowAction::otherPDFs, "otherPDFs", "reader.toolbar.other_pdfs", "doc.on.doc", false},
    Definition{LibraryRowAction::removeFromCollection, "removeFromCollection", "library.org.remove_from_collection",
               "folder.badge.minus", false},
    Definition{LibraryRowAction::moveToTrash, "moveToTrash", "library.org.move_to_trash", "trash", true},
    Definition{LibraryRowAction::divider, "divider", "", "", false},
};

const Definition& definition(LibraryRowAction action) {
    for (const auto& d : definitions)
        if (d.action == action) return d;
    return definitions.back();
}

LibraryRowActionEntry tinted(LibraryRowAction action, std::string tint) {
    auto e = LibraryRowActions::entry(action);
    e.tint = std::move(tint);
    return e;
}

}  // namespace

LibraryRowActionEntry LibraryRowActions::entry(LibraryRowAction action) {
    const auto& d = definition(action);
    return {action, d.titleKey, d.symbol, "", d.destructive, true};
}

std::string_view LibraryRowActions::rawValue(LibraryRowAction action) { return definition(action).raw; }

std::optional<LibraryRowAction> LibraryRowActions::fromRawValue(std::string_view raw) {
    for (const auto& d : definitions)
        if (raw == d.raw) return d.action;
    return std::nullopt;
}

std::vector<LibraryRowActionEntry> LibraryRowActions::swipeActions(const Facts& facts) {
    if (facts.isSelecting || facts.isSample) return {};
    std::vector<LibraryRowActionEntry> entries;
    if (facts.inTrash) {
        entries.push_back(tinted(LibraryRowAction::restore, "blue"));
        if (facts.hasLocalPDF) entries.push_back(entry(LibraryRowAction::removeLocalPDF));
        return entries;
    }
    entries.push_back(entry(LibraryRowAction::moveToTrash));
    if (facts.inCollection) entries.push_back(tinted(LibraryRowAction::removeFromCollection, "orange"));
    entries.push_back(tinted(LibraryRowAction::addToCollection, "indigo"));
    return entries;
}

std::vector<LibraryRowActionEntry> LibraryRowActions::contextMenu(const Facts& facts) {
    if (facts.isSelecting) return {};
    if (facts.isSample) {
        if (!facts.offersCitations) return {};
        return {entry(LibraryRowAction::citeBibTeX), entry(LibraryRowAction::citeKey)};
    }
    std::vector<LibraryRowActionEntry> entries;
    auto select = entry(LibraryRowAction::select);
    select.enabled = !facts.selectDisabled;
    entries.push_back(select);
    entries.push_back(entry(LibraryRowAction::divider));
    if (facts.inTrash) {
        entries.push_back(entry(LibraryRowAction::restore));
        if (facts.hasLocalPDF) entries.push_back(entry(LibraryRowAction::removeLocalPDF));
        return entries;
    }
    entries.push_back(entry(LibraryRowAction::addToCollection));
    entries.push_back(entry(facts.isRead ? LibraryRowAction::markUnread : LibraryRowAction::markRead));
    if (facts.offersCitations) {
        entries.push_back(entry(LibraryRowAction::citeBibTeX));
        entries.push_back(entry(LibraryRowAction::citeKey));
    }
    if (facts.offersPaperCards) entries.push_back(entry(LibraryRowAction::paperCards));
    if (facts.offersOtherPDFs) entries.push_back(entry(LibraryRowAction::otherPDFs));
    if (facts.hasLocalPDF) entries.push_back(entry(LibraryRowAction::removeLocalPDF));
    if (facts.inCollection) entries.push_back(entry(LibraryRowAction::removeFromCollection));
    entries.push_back(entry(LibraryRowAction::moveToTrash));
    return entries;
}

}  // namespace quillar

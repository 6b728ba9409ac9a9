#include "Quillar/library/screen/LibraryToolbarItems.h"

#include <cmath>

namespace quillar {

int LibraryToolbarItems::toolbarIconSide(double layoutScale) {
    return static_cast<int>(std::lround(28.0 * layoutScale));
}

LibraryControlList LibraryToolbarItems::leading(const Inputs& inputs) {
    LibraryControlDescriptor sidebar;
    sidebar.id = "sidebarToggle";
    sidebar.symbol = "sidebar.leading";
    sidebar.titleKey = "library.a11y.sidebar_toggle";
    sidebar.keyAction = "toggleSidebar";
    sidebar.shown = !inputs.isCompact;

    LibraryControlDescriptor resume;
    resume.id = "resumeOpenDocuments";
    resume.symbol = "rectangle.stack.fill";
    resume.titleKey = "library.a11y.resume_open_documents";
    resume.titleArgument = inputs.openDocumentsCount;
    resume.keyAction = "openDocuments";
    resume.shown = !inputs.openDocumentsIsEmpty;
    resume.enabled = inputs.pathCount <= 1;
    return {sidebar, resume};
}

LibraryControlList LibraryToolbarItems::trailing(const Inputs& inputs) {
    if (inputs.isSelecting) {
        LibraryControlDescriptor done;
        done.id = "done";
        done.titleKey = "common.done";
        done.enabled = !inputs.isBulkWorking;
        return {done};
    }
    LibraryControlDescriptor notes;
    notes.id = "notesSearch";
    notes.symbol = "text.magnifyingglass";
    notes.titleKey = "library.notes_search.a11y";
    LibraryControlDescriptor sort;
    sort.id = "sortMenu";
    sort.symbol = "arrow.up.arrow.down";
    sort.titleKey = "library.sort.menu";
    sort.role = LibraryControlDescriptor::Role::submenu;
    LibraryControlDescriptor more;
    more.id = "moreMenu";
    more.symbol = "ellipsis.circle";
    more.titleKey = "library.a11y.more";
    more.role = LibraryControlDescriptor::Role::submenu;
    return {notes, sort, more};
}

LibraryControlList LibraryToolbarItems::sortMenu(const std::vector<LibrarySortOrder>& offered,
                                                 LibrarySortOrder current) {
    LibraryControlList items;
    for (auto order : offered) {
        LibraryControlDescriptor item;
        item.id = std::string(rawValue(order));
        item.titleKey = labelKey(order);
        item.checked = order == current;
        item.symbol = item.checked ? "checkmark" : "";
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace quillar

#include "Quillar/library/screen/LibraryBulkBarItems.h"

namespace quillar {

namespace {

using Role = LibraryControlDescriptor::Role;

LibraryControlDescriptor button(const char* id, const char* symbol, const char* key, bool enabled,
                                Role role = Role::normal, bool shown = true) {
    LibraryControlDescriptor d;
    d.id = id;
    d.symbol = symbol;
    d.titleKey = key;
    d.enabled = enabled;
    d.role = role;
    d.shown = shown;
    return d;
}

}  // namespace

LibraryControlList LibraryBulkBarItems::selectionButtons(const Inputs& in) {
    return {button("selectAll", "checkmark.circle", "library.org.bulk.select_all",
                   !in.isBulkWorking && !in.isSyntheticFixture && !in.visibleIsEmpty),
            button("clear", "xmark.circle", "library.org.bulk.clear", !in.isBulkWorking && in.selectionCount > 0)};
}

LibraryControlList LibraryBulkBarItems::actionButtons(const Inputs& in) {
    const bool organisable = !in.isBulkWorking && !in.isSyntheticFixture && in.selectionCount > 0;
    auto download = button("downloadSelected", "arrow.down.circle", "library.org.bulk.download_selected",
                           !in.isBulkWorking && !in.isPrefetching && !in.isSyntheticFixture, Role::normal,
                           in.downloadCount >= 1);
    download.titleArgument = in.downloadCount;
    // The text label of this button is the short form; its accessibility label and tip the long one.
    auto removeLocal = button("removeLocalPDFs", "iphone.and.arrow.forward", "library.local_pdf.remove_selected",
                              !in.isBulkWorking, Role::destructive);
    removeLocal.shortTitleKey = "library.local_pdf.remove_short";
    if (in.showsTrash) {
        removeLocal.enabled = in.hasLocalCopy && !in.isBulkWorking;
        return {download, button("restore", "arrow.uturn.backward", "library.org.bulk.restore", organisable),
                removeLocal};
    }
    removeLocal.shown = in.hasLocalCopy;
    return {download, removeLocal,
            button("addToCollection", "folder.badge.plus", "library.org.bulk.add_to_collection",
                   organisable && in.hasCollections),
            button("removeFromCollection", "folder.badge.minus", "library.org.bulk.remove_from_collection",
                   organisable, Role::normal, in.showsCollection),
            button("moveToTrash", "trash", "library.org.bulk.move_to_trash", organisable, Role::destructive)};
}

}  // namespace quillar

#pragma once
// The library toolbar's controls: the leading group (sidebar toggle, resume open papers), the trailing controls
// (Done while selecting; otherwise notes search, sort menu and more menu) and the sort menu.
#include <vector>

#include "Quillar/library/catalog/list/LibrarySortOrder.h"
#include "Quillar/library/screen/LibraryControlDescriptor.h"

namespace quillar {

class LibraryToolbarItems {
public:
    struct Inputs {
        bool isCompact = false;
        bool isSelecting = false;
        bool isBulkWorking = false;
        bool openDocumentsIsEmpty = true;
        int openDocumentsCount = 0;
        int pathCount = 0;
    };
    // The side of a toolbar icon's square at a layout scale, in whole points (halves away from zero).
    static int toolbarIconSide(double layoutScale);

    static LibraryControlList leading(const Inputs& inputs);
    static LibraryControlList trailing(const Inputs& inputs);
    // One checkable item per offered order; the current one is checked.
    static LibraryControlList sortMenu(const std::vector<LibrarySortOrder>& offered, LibrarySortOrder current);
};

}  // namespace quillar

#pragma once
// The bulk bar shown while the user selects documents: the selection buttons, then the actions on the selection.
// Every button is disabled while a bulk operation runs, so a second one cannot start.
#include "Quillar/library/screen/LibraryControlDescriptor.h"

namespace quillar {

class LibraryBulkBarItems {
public:
    struct Inputs {
        bool isBulkWorking = false;
        bool isSyntheticFixture = false;
        bool isPrefetching = false;
        bool visibleIsEmpty = true;
        int selectionCount = 0;
        int downloadCount = 0;   // selected documents that can be downloaded and have no local copy
        bool hasLocalCopy = false;  // a selected document has a local copy
        bool showsTrash = false;
        bool showsCollection = false;
        bool hasCollections = false;
    };
    // Select all, Clear.
    static LibraryControlList selectionButtons(const Inputs& inputs);
    // Download, then the organisation actions of the library or of the trash.
    static LibraryControlList actionButtons(const Inputs& inputs);
};

}  // namespace quillar

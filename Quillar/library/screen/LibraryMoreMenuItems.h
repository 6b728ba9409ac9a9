#pragma once
// The library's more menu (selection, adding and opening PDFs, archive export, batch extraction, themes) and its
// sync submenu (last sync, status, sync now, prefetch, sync details, watch-folder notice).
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/library/screen/LibraryControlDescriptor.h"

namespace quillar {

class LibraryMoreMenuItems {
public:
    struct Inputs {
        bool usesDesktopLayout = true;
        bool isSyntheticFixture = false;
        bool isBulkWorking = false;
        bool isSwitchingScope = false;
        bool visibleIsEmpty = true;
        bool documentsIsEmpty = true;
        bool isUploadingPDF = false;
        // A text generator is available, or paper cards were made before.
        bool offersPaperCards = false;
    };
    struct SyncInputs {
        bool isSignedIn = false;
        bool isSyntheticFixture = false;
        bool isBusy = false;  // a catalogue refresh loads or a prefetch runs
        std::optional<std::string> lastSyncText;  // the formatted date of the last sync, none before the first
        std::string statusText;
        int prefetchableCount = 0;
        bool watchFolderConfigured = false;
    };

    static LibraryControlList moreMenu(const Inputs& inputs);
    static LibraryControlList extractionItems(const Inputs& inputs);
    // The submenu's own entry: disabled while signed out.
    static LibraryControlDescriptor syncMenu(const SyncInputs& inputs);
    static LibraryControlList syncMenuItems(const SyncInputs& inputs);

    // An abbreviated date with a short time, in the interface language's locale and the current time zone.
    static std::string lastSyncDateText(TimePoint date, const std::string& localeCode);
};

}  // namespace quillar

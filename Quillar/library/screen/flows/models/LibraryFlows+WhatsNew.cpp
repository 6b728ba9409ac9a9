// The action of a what's-new card, carried out in the library.
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"

namespace quillar {

void LibraryFlows::performWhatsNewAction(WhatsNewAction action) {
    // The cards close first; an action meant for the library does nothing over a reader.
    MainQueue::shared().postAfter(whatsNewActionDelay, [screen = screen_, action] {
        if (!screen || screen->pathCount() > 1) return;
        switch (action) {
            case WhatsNewAction::acrossPapers: return screen->flows().showCrossPaper();
            case WhatsNewAction::researchThemes: return screen->setShowThemes(true);
            case WhatsNewAction::extractFigures: return screen->setShowFigureBatch(true);
            case WhatsNewAction::fileSyncSettings:
                screen->setAppSettingsCategory(SettingsCategory::sync);
                return screen->setShowAppSettings(true);
            case WhatsNewAction::desktopLink: return screen->setShowDesktopLink(true);
        }
    });
}

}  // namespace quillar

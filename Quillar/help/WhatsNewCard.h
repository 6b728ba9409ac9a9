#pragma once
// A card of the what's-new pages. A card's button asks the library to carry out its action.
namespace quillar {

struct WhatsNewCard {
    enum class Action { acrossPapers, researchThemes, extractFigures, fileSyncSettings, desktopLink };
};

}  // namespace quillar

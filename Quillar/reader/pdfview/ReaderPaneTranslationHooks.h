#pragma once
// The translation callbacks the reader pane hands to its PDF view: where each translated unit sits on which page,
// whether translating from a chosen unit onwards is offered (and leads the selection menu), and what to do to start
// from a unit or translate one again. The view only holds them; the selection menu's translation entries call them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Quillar/translation/TranslationPageOverlayLayout.h"

namespace quillar {

class ReaderPaneTranslationHooks {
public:
    virtual ~ReaderPaneTranslationHooks() = default;

    std::map<int, std::vector<TranslationPageOverlayLayout::UnitRegion>> regions;  // by 0-based page index
    bool offersFromHere = false;
    bool fromHereLeads = false;
    std::function<void(const std::string& unitID, int pageIndex)> onTranslateFromHere;
    std::function<bool(const std::string& unitID, int pageIndex)> canRetranslate;
    std::function<void(const std::string& unitID, int pageIndex)> onRetranslate;
};

}  // namespace quillar

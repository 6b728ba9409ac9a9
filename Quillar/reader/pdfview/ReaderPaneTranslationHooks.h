#pragma once
// The translation callbacks the reader pane hands to its PDF view (translation regions, translate from here,
// retranslate). The view only holds them; the selection menu's translation entries call them.
namespace quillar {

class ReaderPaneTranslationHooks {
public:
    virtual ~ReaderPaneTranslationHooks() = default;
};

}  // namespace quillar

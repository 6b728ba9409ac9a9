#pragma once
// The entries of a reading surface's context menu, which of them a click offers, and the menu built from them.
// The surface gathers the facts for one click; the listing decides the entries and their order.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/reader/pdfpane/menu/PDFPaneMenu.h"

namespace quillar {

enum class ReaderContextMenuItem {
    showFigureBeside,
    copy,
    copyWithPage,
    copyWithCitation,
    highlight,
    underline,
    addNote,
    sendToTheme,
    similarPassages,
    translateFromHere,
    retranslateParagraph,
    translateSelection,
    lookUp,
    addToTranslationDictionary,
    translate,
    find,
};
std::string_view rawValue(ReaderContextMenuItem item);

// What the click is on: selected text (or a word the click selected), or a place without a selection.
enum class ReaderContextMenuKind { selection, page };

// What one click makes available.
struct ReaderContextMenuFacts {
    bool figure = false;                // a figure mention with a known caption block is under the point
    bool page = false;                  // the point lies on a page of known index
    bool theme = false;                 // the selection can go to a research theme
    bool paragraph = false;             // a paragraph block of the structure is under the point
    bool lookUp = false;                // the selected text is a short look-up term
    bool translateFromHere = false;     // page translation can start at the paragraph under the point
    bool retranslate = false;           // the translated paragraph under the point can be translated again
    bool selectionTranslation = false;  // the selection can open in the selection-translation sheet
    bool dictionaryTerm = false;        // the selection makes a translation dictionary term
    bool translate = false;             // the surface's own translate action takes the selection
};

// The entries in menu order; none for a page menu without any entry. A selection menu always ends with find.
std::optional<std::vector<ReaderContextMenuItem>> readerContextMenuItems(ReaderContextMenuKind kind,
                                                                         const ReaderContextMenuFacts& facts);
// The catalogue key of an entry's title and its symbol.
std::string_view readerContextMenuTitleKey(ReaderContextMenuItem item);
std::string_view readerContextMenuSymbol(ReaderContextMenuItem item);
// One command per entry, in the given order; choosing one calls the handler with it.
PDFPaneMenu makeReaderContextMenu(const std::vector<ReaderContextMenuItem>& items,
                                  std::function<void(ReaderContextMenuItem)> handler);

// A find query from selected text: its first non-empty line, trimmed, at most 80 characters.
std::string findQueryFromSelection(std::string_view text);
// Trimmed, not empty, at most 60 characters and fewer than five words.
bool isShortLookupTerm(std::string_view text);

}  // namespace quillar

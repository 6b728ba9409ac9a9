#include "Quillar/reader/contextmenu/ReaderContextMenuItem.h"

#include <array>
#include <memory>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

struct ItemInfo {
    ReaderContextMenuItem item;
    const char* raw;
    const char* titleKey;
    const char* symbol;
};

using I = ReaderContextMenuItem;
constexpr std::array<ItemInfo, 16> infos{{
    {I::showFigureBeside, "showFigureBeside", "reader.figure_slot.pin", "rectangle.righthalf.inset.filled"},
    {I::copy, "copy", "annotation.menu.copy", "doc.on.doc"},
    {I::copyWithPage, "copyWithPage", "annotation.menu.copy_with_page", "doc.on.doc"},
    {I::copyWithCitation, "copyWithCitation", "annotation.menu.copy_with_citation", "quote.opening"},
    {I::highlight, "highlight", "keys.highlight", "highlighter"},
    {I::underline, "underline", "keys.underline", "underline"},
    {I::addNote, "addNote", "reader.alert.add_sticky.title", "note.text.badge.plus"},
    {I::sendToTheme, "sendToTheme", "themes.send", "lightbulb"},
    {I::similarPassages, "similarPassages", "keys.menu.similarPassages", "text.magnifyingglass"},
    {I::translateFromHere, "translateFromHere", "reader.translation.from_here", "play.circle"},
    {I::retranslateParagraph, "retranslateParagraph", "reader.translation.retranslate", "arrow.clockwise"},
    {I::translateSelection, "translateSelection", "reader.translation.selection", "translate"},
    {I::lookUp, "lookUp", "keys.menu.lookUp", "character.book.closed"},
    {I::addToTranslationDictionary, "addToTranslationDictionary", "reader.translation.dictionary.add",
     "text.book.closed"},
    {I::translate, "translate", "annotation.menu.translate", "translate"},
    {I::find, "find", "keys.find", "magnifyingglass"},
}};

const ItemInfo& info(ReaderContextMenuItem item) { return infos[static_cast<std::size_t>(item)]; }

// The text cut at white space and line breaks into its non-empty words (or lines when `linesOnly`).
std::vector<std::u16string> pieces(std::u16string_view text, bool linesOnly) {
    std::vector<std::u16string> out;
    std::u16string current;
    for (std::size_t i = 0; i < text.size();) {
        char32_t scalar = text[i];
        std::size_t length = 1;
        if (scalar >= 0xD800 && scalar < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            scalar = 0x10000 + ((scalar - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            length = 2;
        }
        const bool cut = linesOnly ? isNewlineScalar(scalar) : isWhitespaceOrNewlineScalar(scalar);
        if (cut) {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
        } else {
            current.append(text.substr(i, length));
        }
        i += length;
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

// The first `count` user-perceived characters.
std::u16string prefixCharacters(const std::u16string& text, std::size_t count) {
    const auto ranges = graphemeRanges(text);
    if (ranges.size() <= count) return text;
    return text.substr(0, ranges[count].location);
}

}  // namespace

std::string_view rawValue(ReaderContextMenuItem item) { return info(item).raw; }
std::string_view readerContextMenuTitleKey(ReaderContextMenuItem item) { return info(item).titleKey; }
std::string_view readerContextMenuSymbol(ReaderContextMenuItem item) { return info(item).symbol; }

std::optional<std::vector<ReaderContextMenuItem>> readerContextMenuItems(ReaderContextMenuKind kind,
                                                                         const ReaderContextMenuFacts& facts) {
    std::vector<I> items;
    const auto add = [&items](bool on, I item) {
        if (on) items.push_back(item);
    };
    add(facts.figure, I::showFigureBeside);
    if (kind == ReaderContextMenuKind::page) {
        add(facts.page, I::addNote);
        add(facts.translateFromHere, I::translateFromHere);
        add(facts.retranslate, I::retranslateParagraph);
        if (items.empty()) return std::nullopt;
        return items;
    }
    items.insert(items.end(), {I::copy, I::copyWithPage, I::copyWithCitation, I::highlight, I::underline});
    add(facts.page, I::addNote);
    add(facts.theme, I::sendToTheme);
    add(facts.paragraph, I::similarPassages);
    add(facts.translateFromHere, I::translateFromHere);
    add(facts.retranslate, I::retranslateParagraph);
    add(facts.selectionTranslation, I::translateSelection);
    add(facts.lookUp, I::lookUp);
    add(facts.dictionaryTerm, I::addToTranslationDictionary);
    add(facts.translate, I::translate);
    items.push_back(I::find);
    return items;
}

PDFPaneMenu makeReaderContextMenu(const std::vector<ReaderContextMenuItem>& items,
                                  std::function<void(ReaderContextMenuItem)> handler) {
    auto shared = std::make_shared<std::function<void(ReaderContextMenuItem)>>(std::move(handler));
    std::vector<PDFPaneMenuEntry> entries;
    for (const I item : items) {
        entries.push_back(PDFPaneMenuEntry::command(std::string(readerContextMenuTitleKey(item)),
                                                    std::string(readerContextMenuSymbol(item)), [shared, item] {
                                                        if (*shared) (*shared)(item);
                                                    }));
    }
    return PDFPaneMenu(std::move(entries));
}

std::string findQueryFromSelection(std::string_view text) {
    const std::u16string whole = utf16(text);
    const auto lines = pieces(whole, true);
    const std::u16string first = lines.empty() ? whole : lines.front();
    return utf8(prefixCharacters(trimmingWhitespaceAndNewlines(first), 80));
}

bool isShortLookupTerm(std::string_view text) {
    const std::u16string trimmed = trimmingWhitespaceAndNewlines(utf16(text));
    return !trimmed.empty() && graphemeCount(trimmed) <= 60 && pieces(trimmed, false).size() < 5;
}

}  // namespace quillar

// The translation entries of the selection: the unit under the selection or a point, translating from a unit or
// again, translating a short selection and adding a selected term to the dictionary, and the selection menu's four
// inline menus for them.
#include <algorithm>

#include "Quillar/reader/pdfpane/menu/PDFPaneMenu.h"
#include "Quillar/reader/pdfpane/menu/PDFPaneMenuEntry.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/ReaderPaneTranslationHooks.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reading/ContainsNonWhitespace.h"
#include "Quillar/settings/models/KeyCommandCenter.h"
#include "Quillar/translation/TranslationUserDictionary.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;
using Unit = Coordinator::TranslationUnit;

namespace {

constexpr std::size_t dictionaryCharacterLimit = 241;

}  // namespace

KeyCommandCenter& Coordinator::keyCommandCenter() const {
    return keyCommands ? *keyCommands : KeyCommandCenter::shared();
}

std::optional<Unit> Coordinator::translationUnit(int page, bool fromHere, Point point) const {
    if (!translationHooks) return std::nullopt;
    const auto found = translationHooks->regions.find(page);
    if (found == translationHooks->regions.end()) return std::nullopt;
    auto id = TranslationPageOverlayLayout::unitAt(found->second, fromHere, point);
    if (!id) return std::nullopt;
    return Unit{std::move(*id), page};
}

std::optional<Unit> Coordinator::translateFromHereUnit(int page, Point point) const {
    if (!translationHooks || !translationHooks->offersFromHere) return std::nullopt;
    return translationUnit(page, true, point);
}

std::optional<Unit> Coordinator::retranslatableUnit(int page, Point point) const {
    auto unit = translationUnit(page, false, point);
    if (!unit || !translationHooks->canRetranslate || !translationHooks->canRetranslate(unit->unitID, unit->page))
        return std::nullopt;
    return unit;
}

std::optional<Unit> Coordinator::selectionTranslationUnit(bool fromHere) const {
    if (!translationHooks || !pdfView || !pdfView->document() || !pdfView->currentSelection()) return std::nullopt;
    const auto line = pdfView->currentSelection()->firstLine();
    if (!line) return std::nullopt;
    const auto pages = line->pages();
    if (pages.empty() || pages.front() >= pdfView->document()->pageCount()) return std::nullopt;
    const int page = static_cast<int>(pages.front());
    const Rect bounds = line->bounds(pages.front());
    if (bounds.isNull() || !(bounds.width() > 0 && bounds.height() > 0)) return std::nullopt;
    return translationUnit(page, fromHere, Point{bounds.midX(), bounds.midY()});
}

void Coordinator::translateFromHere(const Unit& unit) {
    if (!translationHooks) return;
    if (pdfView) pdfView->clearSelection();
    if (translationHooks->onTranslateFromHere) translationHooks->onTranslateFromHere(unit.unitID, unit.page);
}

void Coordinator::retranslate(const Unit& unit) {
    if (!translationHooks) return;
    if (pdfView) pdfView->clearSelection();
    if (translationHooks->onRetranslate) translationHooks->onRetranslate(unit.unitID, unit.page);
}

bool Coordinator::canTranslateSelection() const {
    const auto& state = keyCommandCenter().readerState();
    if (!state || !state->offersSelectionTranslation) return false;
    return pdfView && pdfView->currentSelection() && pdfView->currentSelection()->fitsTranslationLimit();
}

std::optional<TranslationSelectionSource> Coordinator::selectionTranslationSource() const {
    if (!canTranslateSelection() || !pdfView->document()) return std::nullopt;
    const auto& selection = *pdfView->currentSelection();
    const std::string text = selection.utf8String();
    if (!containsNonWhitespace(std::string_view(text))) return std::nullopt;
    std::vector<int> pageIndexes;
    for (const auto page : selection.pages())
        if (page < pdfView->document()->pageCount()) pageIndexes.push_back(static_cast<int>(page));
    std::sort(pageIndexes.begin(), pageIndexes.end());
    pageIndexes.erase(std::unique(pageIndexes.begin(), pageIndexes.end()), pageIndexes.end());
    return TranslationSelectionSource{TranslationSelectionSource::Page{
        text, annotationDocument ? annotationDocument->fileId() : std::string(), std::move(pageIndexes)}};
}

std::optional<std::string> Coordinator::selectionDictionaryTerm() const {
    const auto offers = [this] {
        const auto& state = keyCommandCenter().readerState();
        return state && state->offersTranslationDictionary;
    };
    if (!offers() || !pdfView || !pdfView->currentSelection()) return std::nullopt;
    const auto& selection = *pdfView->currentSelection();
    const auto pages = selection.pages();
    if (pages.size() > 2 || selection.characterCount(pages) >= dictionaryCharacterLimit) return std::nullopt;
    const std::u16string text = selection.string();
    if (!offers() || text.size() >= dictionaryCharacterLimit) return std::nullopt;
    return TranslationUserDictionary::normalizedTerm(utf8(text));
}

void Coordinator::installTranslationMenuHandlers() {
    auto* view = qobject_cast<SoftDarkAwarePDFView*>(pdfView.data());
    if (!view) return;
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    view->canTranslateFromSelection = [weak] {
        const auto c = weak.lock();
        return c && c->translationHooks && c->translationHooks->offersFromHere &&
               c->selectionTranslationUnit(true).has_value();
    };
    view->translateFromHereLeads = [weak] {
        const auto c = weak.lock();
        return c && c->translationHooks && c->translationHooks->offersFromHere && c->translationHooks->fromHereLeads;
    };
    view->onTranslateFromSelection = [weak] {
        const auto c = weak.lock();
        if (!c || !c->translationHooks || !c->translationHooks->offersFromHere) return;
        if (const auto unit = c->selectionTranslationUnit(true)) {
            const auto hooks = c->translationHooks;  // the callback may replace the coordinator's hooks
            if (c->pdfView) c->pdfView->clearSelection();
            if (hooks->onTranslateFromHere) hooks->onTranslateFromHere(unit->unitID, unit->page);
        }
    };
    view->canRetranslateSelection = [weak] {
        const auto c = weak.lock();
        if (!c) return false;
        const auto unit = c->selectionTranslationUnit(false);
        return unit && c->translationHooks && c->translationHooks->canRetranslate &&
               c->translationHooks->canRetranslate(unit->unitID, unit->page);
    };
    view->onRetranslateSelection = [weak] {
        const auto c = weak.lock();
        if (!c) return;
        const auto unit = c->selectionTranslationUnit(false);
        if (unit && c->translationHooks->canRetranslate && c->translationHooks->canRetranslate(unit->unitID, unit->page))
            c->retranslate(*unit);
    };
    view->canAddSelectionToTranslationDictionary = [weak] {
        const auto c = weak.lock();
        return c && c->selectionDictionaryTerm().has_value();
    };
    view->onAddSelectionToTranslationDictionary = [weak] {
        const auto c = weak.lock();
        if (!c) return;
        if (auto term = c->selectionDictionaryTerm())
            c->keyCommandCenter().sendPointerRequest({ReaderPointerRequest::RegisterTranslationTerm{std::move(*term)}});
    };
    view->canTranslateSelection = [weak] {
        const auto c = weak.lock();
        return c && c->canTranslateSelection();
    };
    view->onTranslateSelection = [weak] {
        const auto c = weak.lock();
        if (!c) return;
        if (auto source = c->selectionTranslationSource())
            c->keyCommandCenter().sendPointerRequest({ReaderPointerRequest::TranslateSelection{std::move(*source)}});
    };
    installTranslationMenuSteps(*view);
}

void Coordinator::installTranslationMenuSteps(SoftDarkAwarePDFView& view) {
    using Action = SoftDarkAwarePDFView::Action;
    struct Step {
        const char* titleKey;
        const char* symbol;
        Action action;
        const char* identifier;
    };
    // The identifiers are fixed strings, made once for the process.
    static const Step fromHere{"reader.translation.from_here", "play.circle", Action::translateFromSelection,
                               translationFromHereMenuIdentifier};
    static const Step again{"reader.translation.retranslate", "arrow.clockwise", Action::retranslateSelection,
                            translationRetranslateMenuIdentifier};
    static const Step dictionary{"reader.translation.dictionary.add", "text.book.closed",
                                 Action::addSelectionToTranslationDictionary, translationDictionaryMenuIdentifier};
    static const Step selection{"reader.translation.selection", "translate", Action::translateSelection,
                                translationSelectionMenuIdentifier};
    const auto group = [v = QPointer<SoftDarkAwarePDFView>(&view)](const Step& step) {
        auto entry = PDFPaneMenuEntry::command(step.titleKey, step.symbol, [v, action = step.action] {
            if (v) v->perform(action, true);
        });
        return PDFPaneMenuEntry::inlineMenu(step.identifier, {std::move(entry)});
    };
    const auto asks = [](const std::function<bool()>& f) { return f && f(); };
    // Every menu of the pane is a context menu, so the steps never skip for the menu bar.
    view.insertTranslateFromHereMenu = [v = QPointer<SoftDarkAwarePDFView>(&view), group, asks](PDFPaneMenu& builder,
                                                                                                 bool leads) {
        if (!v || !v->hasNonBlankSelection() || !asks(v->canTranslateFromSelection)) return;
        if (leads) builder.insertSiblingBefore(PDFPaneMenu::standardEditIdentifier, group(fromHere));
        else builder.insertSiblingAfter(PDFPaneMenu::standardEditIdentifier, group(fromHere));
    };
    view.insertRetranslateMenu = [v = QPointer<SoftDarkAwarePDFView>(&view), group, asks](PDFPaneMenu& builder) {
        if (!v || !v->hasNonBlankSelection() || !asks(v->canRetranslateSelection)) return;
        builder.insertSiblingAfter(PDFPaneMenu::standardEditIdentifier, group(again));
    };
    view.insertAddToDictionaryMenu = [v = QPointer<SoftDarkAwarePDFView>(&view), group, asks](PDFPaneMenu& builder) {
        if (!v || !asks(v->canAddSelectionToTranslationDictionary)) return;
        builder.insertSiblingAfter(PDFPaneMenu::standardEditIdentifier, group(dictionary));
    };
    view.insertTranslateSelectionMenu = [v = QPointer<SoftDarkAwarePDFView>(&view), group, asks](PDFPaneMenu& builder) {
        if (!v || !asks(v->canTranslateSelection)) return;
        builder.insertSiblingAfter(PDFPaneMenu::standardEditIdentifier, group(selection));
    };
}

}  // namespace quillar

// Sending the selection or an annotation to a research theme, the selection-presence report, and the translation
// entries of the selection.
#include <gtest/gtest.h>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/pdfpane/menu/PDFPaneMenu.h"
#include "Quillar/reader/pdfview/ReaderPaneTranslationHooks.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/settings/models/KeyBindings.h"
#include "Quillar/settings/models/KeyCommandCenter.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"
#include "tests/support/TestPDFWriter.h"

using namespace quillar;
using namespace quillar::test;

namespace {

// Six pages of one line each ("word" twice at x 72, baseline 660, and one of blank spaces below it); only the sixth
// page (index 5) has a label of its own, "A".
std::string labelledPages() {
    TestPDFWriter writer;
    const int font = writer.simpleFont("Helvetica", 0, {}, "/Encoding /WinAnsiEncoding");
    writer.setCatalogEntries("/PageLabels << /Nums [0 << /S /D >> 5 << /P (A) >>] >>");
    for (int i = 0; i < 6; ++i)
        writer.addPage({.content = "BT /F1 14 Tf 72 660 Td (word word) Tj ET BT /F1 14 Tf 72 600 Td (   ) Tj ET",
                        .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>"});
    // A seventh page: one line of 241 letters.
    writer.addPage({.content = "BT /F1 2 Tf 72 660 Td (" + std::string(241, 'a') + ") Tj ET",
                    .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>"});
    return writer.bytes();
}

class SelectionHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        Clock::setShared(clock);
        SoftDarkPDF::resetForTesting();
        view.setSize(QSizeF(600, 800));
        const auto document = SoftDarkPDFDocument::fromBytes(labelledPages());
        view.setSoftDarkDocument(document);
        c->pdfView = &view;
        c->softDarkDocument = document;
        c->installedIdentity = "paper-1";
        c->annotationDocument = paper;
        c->keyCommands = &keys;
        QObject::connect(&keys, &KeyCommandCenter::pointerRequests,
                         [this](const ReaderPointerRequest& r) { requests.push_back(r); });
    }
    void TearDown() override {
        c.reset();
        queue->runPending();
        SoftDarkPDF::resetForTesting();
        Clock::setShared(nullptr);
        MainQueue::setShared(nullptr);
    }
    platform::PDFSelection words(std::size_t page) const {
        return *view.document()->page(page).selection(Rect(60, 655, 200, 18));
    }
    std::vector<ThemeCaptureOutcome> sent() const {
        std::vector<ThemeCaptureOutcome> out;
        for (const auto& v : sends) out.push_back(v.value<ThemeCaptureOutcome>());
        return out;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    SoftDarkAwarePDFView view;
    std::shared_ptr<PDFKitInkView::Coordinator> c = std::make_shared<PDFKitInkView::Coordinator>();
    std::shared_ptr<PaneAnnotationsFake> paper = std::make_shared<PaneAnnotationsFake>();
    KeyCommandCenter keys{KeyBindings::shared()};
    std::vector<ReaderPointerRequest> requests;
    std::vector<QVariant> sends;
};

}  // namespace

TEST_F(SelectionHooksTest, SendingTheSelectionCarriesItsPagesAndOnlyTheirOwnLabels) {
    // No receiver: nothing happens, and the menu does not offer the command.
    view.setCurrentSelection(words(4));
    c->sendSelectionToTheme(ThemeSendSurface::toolbar);
    EXPECT_TRUE(sends.empty());

    c->onSendToTheme = [this](const QVariant& v) { sends.push_back(v); };
    auto both = words(4);
    both.add(words(5));
    view.setCurrentSelection(both);
    c->sendSelectionToTheme(ThemeSendSurface::toolbar);
    const auto outcomes = sent();
    ASSERT_EQ(outcomes.size(), 1u);
    const auto& capture = outcomes[0].captured;
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->quote, "word word\nword word");
    EXPECT_EQ(capture->pages, (std::vector<int>{4, 5}));
    EXPECT_EQ(capture->pageLabels, (std::map<int, std::string>{{5, "A"}}));
    EXPECT_EQ(capture->surface, ThemeSendSurface::toolbar);
    EXPECT_FALSE(capture->annotationId);

    // A selection of blanks has text for the presence report but nothing to send.
    view.setCurrentSelection(view.document()->page(0).selection(Rect(60, 590, 100, 30)));
    if (view.currentSelection()) {
        c->sendSelectionToTheme(ThemeSendSurface::pdfSelection);
        EXPECT_TRUE(sent().back().isNoSelection());
    }
    view.clearSelection();
    c->sendSelectionToTheme(ThemeSendSurface::pdfSelection);
    EXPECT_TRUE(sent().back().isNoSelection());
}

TEST_F(SelectionHooksTest, AnnotationsAreSentWithTextOrCommentOnly) {
    c->onSendToTheme = [this](const QVariant& v) { sends.push_back(v); };
    TextAnnotation commented;
    commented.id = "c";
    commented.text = "";
    commented.comment = "my note";
    commented.positions = {{{72, 672}, {140, 658}, 6}};
    TextAnnotation blank = commented;
    blank.id = "b";
    blank.comment = " \n";
    paper->annotations = {commented, blank};
    c->sendAnnotationToTheme("b");
    c->sendAnnotationToTheme("missing");
    EXPECT_TRUE(sends.empty());
    c->sendAnnotationToTheme("c");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].captured->comment, "my note");
    EXPECT_EQ(sent()[0].captured->pages, (std::vector<int>{5}));
    EXPECT_EQ(sent()[0].captured->pageLabels, (std::map<int, std::string>{{5, "A"}}));
    EXPECT_EQ(sent()[0].captured->surface, ThemeSendSurface::pdfAnnotation);
}

TEST_F(SelectionHooksTest, PresenceIsReportedOnceAChangeALaterTurn) {
    std::vector<bool> reports;
    c->onSelectionPresence = [&](bool present) { reports.push_back(present); };
    c->reportSelectionPresence(false);  // the start: nothing to report
    c->reportSelectionPresence(true);
    c->reportSelectionPresence(true);
    EXPECT_TRUE(reports.empty());
    queue->runPending();
    EXPECT_EQ(reports, (std::vector<bool>{true}));
    c->reportSelectionPresence(false);
    queue->runPending();
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(SelectionHooksTest, TranslationUnitsUnderTheSelectionDriveTheHooks) {
    auto hooks = std::make_shared<ReaderPaneTranslationHooks>();
    std::vector<std::pair<std::string, int>> fromHere, again;
    hooks->regions[0] = {{"u1", Rect(60, 640, 300, 40)}, {"u2", Rect(60, 500, 300, 40)}};
    hooks->onTranslateFromHere = [&](const std::string& id, int page) { fromHere.emplace_back(id, page); };
    hooks->canRetranslate = [](const std::string& id, int) { return id == "u1"; };
    hooks->onRetranslate = [&](const std::string& id, int page) { again.emplace_back(id, page); };
    c->installTranslationMenuHandlers();

    // Without hooks nothing is offered.
    view.setCurrentSelection(words(0));
    EXPECT_FALSE(view.canTranslateFromSelection());
    EXPECT_FALSE(c->selectionTranslationUnit(true));

    c->translationHooks = hooks;
    EXPECT_EQ(c->selectionTranslationUnit(false), (PDFKitInkView::Coordinator::TranslationUnit{"u1", 0}));
    EXPECT_FALSE(view.canTranslateFromSelection());  // offersFromHere false wins
    hooks->offersFromHere = true;
    EXPECT_TRUE(view.canTranslateFromSelection());
    EXPECT_FALSE(view.translateFromHereLeads());
    hooks->fromHereLeads = true;
    EXPECT_TRUE(view.translateFromHereLeads());
    EXPECT_TRUE(view.canRetranslateSelection());
    // The gap between units finds the one below only from here.
    EXPECT_EQ(c->translateFromHereUnit(0, {100, 600}), (PDFKitInkView::Coordinator::TranslationUnit{"u2", 0}));
    EXPECT_FALSE(c->retranslatableUnit(0, {100, 600}));
    EXPECT_FALSE(c->translationUnit(3, true, {100, 600}));  // a page without regions

    // The menu: translate-from-here leads, retranslate follows Edit.
    const auto menu = view.buildMenu(true);
    std::vector<std::string> ids;
    for (const auto& entry : menu.entries()) ids.push_back(entry.identifier);
    const auto at = [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
    const auto edit = at(PDFPaneMenu::standardEditIdentifier);
    EXPECT_LT(at(PDFKitInkView::Coordinator::translationFromHereMenuIdentifier), edit);
    EXPECT_GT(at(PDFKitInkView::Coordinator::translationRetranslateMenuIdentifier), edit);
    EXPECT_EQ(at(PDFKitInkView::Coordinator::translationSelectionMenuIdentifier), std::ssize(ids));  // not offered

    view.onRetranslateSelection();
    EXPECT_EQ(again, (std::vector<std::pair<std::string, int>>{{"u1", 0}}));
    EXPECT_FALSE(view.currentSelection());
    view.setCurrentSelection(words(0));
    view.onTranslateFromSelection();
    EXPECT_EQ(fromHere, (std::vector<std::pair<std::string, int>>{{"u1", 0}}));
}

TEST_F(SelectionHooksTest, SelectionTranslationAndDictionaryTermsFollowTheReaderAndTheLimits) {
    c->installTranslationMenuHandlers();
    view.setCurrentSelection(words(3));
    EXPECT_FALSE(view.canTranslateSelection());
    EXPECT_FALSE(view.canAddSelectionToTranslationDictionary());
    keys.setReaderState(KeyCommandCenter::ReaderState{.offersTranslationDictionary = true,
                                                      .offersSelectionTranslation = true});
    paper->itemKey = std::nullopt;
    auto two = words(5);
    two.add(words(3));
    view.setCurrentSelection(two);
    ASSERT_TRUE(view.canTranslateSelection());
    view.onTranslateSelection();
    ASSERT_EQ(requests.size(), 1u);
    const auto& source = std::get<ReaderPointerRequest::TranslateSelection>(requests[0].value).source;
    const auto& page = std::get<TranslationSelectionSource::Page>(source.value);
    EXPECT_EQ(page.pageIndexes, (std::vector<int>{3, 5}));
    EXPECT_EQ(page.fileId, "file-1");

    view.onAddSelectionToTranslationDictionary();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(std::get<ReaderPointerRequest::RegisterTranslationTerm>(requests[1].value).term, "word word word word");

    // Three pages: neither.
    auto three = two;
    three.add(words(4));
    view.setCurrentSelection(three);
    EXPECT_FALSE(view.canTranslateSelection());
    EXPECT_FALSE(view.canAddSelectionToTranslationDictionary());
}

TEST_F(SelectionHooksTest, DictionaryTermsStopAt240Units) {
    keys.setReaderState(KeyCommandCenter::ReaderState{.offersTranslationDictionary = true});
    const auto page = view.document()->page(6);
    view.setCurrentSelection(page.selection(platform::PDFTextRange{0, 240}));
    ASSERT_EQ(view.currentSelection()->string().size(), 240u);
    EXPECT_EQ(c->selectionDictionaryTerm(), std::string(240, 'a'));
    view.setCurrentSelection(page.selection(platform::PDFTextRange{0, 241}));
    ASSERT_EQ(view.currentSelection()->string().size(), 241u);
    EXPECT_FALSE(c->selectionDictionaryTerm());
    keys.setReaderState(std::nullopt);
    view.setCurrentSelection(page.selection(platform::PDFTextRange{0, 5}));
    EXPECT_FALSE(c->selectionDictionaryTerm());
}

// The pane's pointer context menu: what a secondary click is on decides between a mark's edit menu, the menu of
// the selection or of the word under it, the page menu and nothing; the chosen entries reach the reader.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/settings/models/KeyBindings.h"
#include "Quillar/settings/models/KeyCommandCenter.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/CoordinatorOnViewTest.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"

using namespace quillar;
using namespace quillar::test;

namespace {

using I = ReaderContextMenuItem;

TextAnnotation mark(std::string id, AnnotationKind kind, Rect rect) {
    TextAnnotation a;
    a.id = std::move(id);
    a.kind = kind;
    a.positions = {AnnotationPosition::fromRect(rect, 1)};
    a.text = "marked words";
    a.color = {255, 230, 0};
    return a;
}

class PDFKitInkViewContextMenu : public CoordinatorOnViewTest {
protected:
    void SetUp() override {
        showPages(2);
        c->annotationDocument = annotations;
        c->acceptsInkInput = true;
        c->keyCommands = &keys;
        QObject::connect(&keys, &KeyCommandCenter::pointerRequests,
                         [this](const ReaderPointerRequest& r) { requests.push_back(r); });
        queue->runPending();
    }

    QPointF at(Point pagePoint, int page = 0) const { return *view->convertFromPage(pagePoint, page); }
    // The page rectangle of the first `length` units from `text` on page 1.
    platform::PDFSelection range(std::u16string_view text, std::size_t length) const {
        const auto page = view->document()->page(0);
        const auto start = page.text().characters.find(text);
        return *page.selection(platform::PDFTextRange{start, length});
    }
    QPointF centreOf(const platform::PDFSelection& selection) const {
        const Rect r = selection.bounds(0);
        return at({r.midX(), r.midY()});
    }
    static std::vector<std::string> titles(const PDFPaneMenu& menu) {
        std::vector<std::string> out;
        for (const auto& entry : menu.entries()) out.push_back(entry.titleKey);
        return out;
    }
    static std::vector<std::string> titles(std::initializer_list<I> items) {
        std::vector<std::string> out;
        for (I item : items) out.emplace_back(readerContextMenuTitleKey(item));
        return out;
    }
    void choose(const PDFPaneMenu& menu, I item) {
        for (const auto& entry : menu.entries())
            if (entry.titleKey == readerContextMenuTitleKey(item)) return entry.action();
        ADD_FAILURE() << "no entry " << rawValue(item);
    }
    template <typename Request>
    std::vector<Request> sent() const {
        std::vector<Request> out;
        for (const auto& r : requests)
            if (const auto* request = std::get_if<Request>(&r.value)) out.push_back(*request);
        return out;
    }

    std::shared_ptr<PaneAnnotationsFake> annotations = std::make_shared<PaneAnnotationsFake>();
    KeyCommandCenter keys{KeyBindings::shared()};
    std::vector<ReaderPointerRequest> requests;
};

}  // namespace

TEST_F(PDFKitInkViewContextMenu, AMarkOpensItsEditMenuButAnAreaHighlightGetsTheContextMenu) {
    annotations->annotations = {mark("h", AnnotationKind::highlight, Rect(100, 400, 300, 20)),
                                mark("area", AnnotationKind::image, Rect(360, 100, 150, 150))};
    EXPECT_FALSE(c->pointerContextMenu(at({150, 410})));
    EXPECT_EQ(view->openMenuIdentifier(), "lexomir.annotation");
    EXPECT_EQ(c->menuTargetAnnotationID, "h");
    view->closeSelectionMenu();

    // The area lies right of the text: white space there gives the page menu.
    const auto menu = c->pointerContextMenu(at({450, 170}));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu), titles({I::addNote}));
    ASSERT_EQ(sent<ReaderPointerRequest::Activate>().size(), 2u);
    EXPECT_EQ(sent<ReaderPointerRequest::Activate>()[0].surface, view.get());

    choose(*menu, I::addNote);
    ASSERT_EQ(sent<ReaderPointerRequest::AddNote>().size(), 1u);
    const auto note = sent<ReaderPointerRequest::AddNote>()[0];
    EXPECT_EQ(note.page, 1);
    EXPECT_NEAR(note.x, 450, 1e-6);
    EXPECT_NEAR(note.y, 170, 1e-6);
}

TEST_F(PDFKitInkViewContextMenu, AWordOutsideTheSelectionBecomesItAndTheSelectionKeepsItsOwnMenu) {
    view->setCurrentSelection(range(u"alpha bravo charlie", 19));
    const QPointF onSelection = centreOf(range(u"bravo", 5));
    auto menu = c->pointerContextMenu(onSelection);
    ASSERT_TRUE(menu);
    EXPECT_EQ(view->selectedText(), "alpha bravo charlie") << "a click on the selection keeps it";
    EXPECT_EQ(titles(*menu), titles({I::copy, I::copyWithPage, I::copyWithCitation, I::highlight, I::underline,
                                     I::addNote, I::find}));

    menu = c->pointerContextMenu(centreOf(range(u"hotel", 5)));
    ASSERT_TRUE(menu);
    EXPECT_EQ(view->selectedText(), "hotel");
    EXPECT_EQ(titles(*menu).back(), "keys.find");
    choose(*menu, I::find);
    ASSERT_EQ(sent<ReaderPointerRequest::Find>().size(), 1u);
    EXPECT_EQ(sent<ReaderPointerRequest::Find>()[0].query, "hotel");
    choose(*menu, I::copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hotel");

    // The view gone: a chosen entry does nothing.
    const auto before = requests.size();
    view.reset();
    choose(*menu, I::find);
    EXPECT_EQ(requests.size(), before);
}

TEST_F(PDFKitInkViewContextMenu, ArmedToolsShowNothingAndSelectNothing) {
    const QPointF word = centreOf(range(u"hotel", 5));
    for (bool PDFKitInkView::Coordinator::*tool : {&PDFKitInkView::Coordinator::inkEnabled,
                                                    &PDFKitInkView::Coordinator::stickyPlacementEnabled,
                                                    &PDFKitInkView::Coordinator::rectHighlightEnabled}) {
        (*c).*tool = true;
        EXPECT_FALSE(c->pointerContextMenu(word));
        (*c).*tool = false;
    }
    EXPECT_FALSE(view->hasSelection());
    EXPECT_TRUE(requests.empty()) << "not even the pane's activation";
}

TEST_F(PDFKitInkViewContextMenu, TheDictionaryEntryTakesSelectionsUpTo240Units) {
    keys.setReaderState(KeyCommandCenter::ReaderState{.offersTranslationDictionary = true});
    const QPointF onFirstWord = centreOf(range(u"alpha", 5));
    view->setCurrentSelection(range(u"alpha", 240));
    auto menu = c->pointerContextMenu(onFirstWord);
    ASSERT_TRUE(menu);
    const auto withTerm = titles(*menu);
    EXPECT_NE(std::find(withTerm.begin(), withTerm.end(), "reader.translation.dictionary.add"), withTerm.end());
    choose(*menu, I::addToTranslationDictionary);
    EXPECT_EQ(sent<ReaderPointerRequest::RegisterTranslationTerm>().size(), 1u);

    view->setCurrentSelection(range(u"alpha", 241));
    menu = c->pointerContextMenu(onFirstWord);
    ASSERT_TRUE(menu);
    const auto withoutTerm = titles(*menu);
    EXPECT_EQ(std::find(withoutTerm.begin(), withoutTerm.end(), "reader.translation.dictionary.add"),
              withoutTerm.end());
    EXPECT_EQ(withoutTerm.back(), "keys.find");
}

TEST_F(PDFKitInkViewContextMenu, TheStructureOffersTheFigureAndSimilarPassages) {
    const platform::PDFSelection hotel = range(u"hotel", 5);
    const Rect word = hotel.bounds(0);
    auto ast = std::make_shared<DocumentAST>();
    DocumentBlock paragraph;
    paragraph.id = "p-1";
    paragraph.kind = DocumentBlockKind::paragraph;
    paragraph.text = "golf hotel india";
    paragraph.quads = {AnnotationPosition::fromRect(word.insetBy(-40, -2), 1)};
    ast->blocks = {paragraph};
    ast->citationMentions = {{AnnotationPosition::fromRect(word, 1), "caption-2", "Fig. 2",
                              DocumentCitationMention::Kind::caption}};
    c->citationAST = ast;

    // Without a pin handler the figure is not offered.
    auto menu = c->pointerContextMenu(centreOf(hotel));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu).front(), "annotation.menu.copy");
    choose(*menu, I::similarPassages);
    ASSERT_EQ(sent<ReaderPointerRequest::SimilarPassages>().size(), 1u);
    EXPECT_EQ(sent<ReaderPointerRequest::SimilarPassages>()[0],
              (ReaderPointerRequest::SimilarPassages{"golf hotel india", "p-1"}));

    std::vector<std::string> pinned;
    c->onPinFigure = [&](const std::string& id) { pinned.push_back(id); };
    menu = c->pointerContextMenu(centreOf(hotel));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu).front(), "reader.figure_slot.pin");
    choose(*menu, I::showFigureBeside);
    EXPECT_EQ(pinned, (std::vector<std::string>{"caption-2"}));
    EXPECT_TRUE(c->citationMentionAt(centreOf(hotel)));
}

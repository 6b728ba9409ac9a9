// Citation mentions, find frames and the pointer menu over the reader's PDF view in its QML harness: underlines and
// the caption popover, the reference card, the OCR frames and the selection's context menu, light and dark.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHoverEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <chrono>
#include <fstream>

#include "Quillar/citations/ReferenceCitationPresentation.h"
#include "Quillar/citations/models/CitationHoverModel.h"
#include "Quillar/reader/pdfview/PDFPaneCitationHover.h"
#include "Quillar/reader/overlays/views/CitationUnderlineView.h"
#include "Quillar/reader/overlays/views/OCRSearchHitView.h"
#include "Quillar/reader/pdfview/PDFPaneLibraryOpener.h"
#include "Quillar/reader/pdfview/PDFPaneReferenceResolver.h"
#include "Quillar/reader/pdfview/citations/CitationUnderlineGeometry.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/reader/views/PointerContextMenu.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"
#include "tests/support/HostedQml.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

void settle(HostedQml& hosted, PDFPaneItem& pane) {
    for (int round = 0; round < 100 && !pane.isRenderingSettled(); ++round) {
        hosted.window->grabWindow();
        pane.waitForRenderWork(std::chrono::seconds(20));
        QCoreApplication::processEvents();
    }
}

// A coordinator whose structure is the test's, never loaded.
class StructureCoordinator final : public PDFKitInkView::Coordinator {
public:
    std::optional<DocumentAST> structure;
    int loads = 0;
    std::optional<DocumentAST> cachedCitationStructure(const std::string&) const override { return structure; }
    void startCitationStructureLoad() override { ++loads; }
};

struct Resolver final : PDFPaneReferenceResolver {
    std::vector<Completion> pending;
    void resolveReferenceCitation(const std::string&, Completion completion) override {
        pending.push_back(std::move(completion));
    }
};

struct Opener final : PDFPaneLibraryOpener {
    std::vector<std::function<void()>> pending;
    void openLibraryDocument(const std::string&, std::function<void()> completion) override {
        pending.push_back(std::move(completion));
    }
};

DocumentCitationMention mention(Rect rect, std::string target, std::string label,
                                DocumentCitationMention::Kind kind = DocumentCitationMention::Kind::caption,
                                int page = 1) {
    return {AnnotationPosition::fromRect(rect, page), std::move(target), std::move(label), kind};
}

DocumentBlock caption(std::string id, std::string text, std::vector<AnnotationPosition> quads) {
    DocumentBlock b;
    b.id = std::move(id);
    b.kind = DocumentBlockKind::caption;
    b.text = std::move(text);
    b.quads = std::move(quads);
    return b;
}

class CitationScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(file, std::ios::binary) << PDFPaneTestDocuments::textPages(3);
        hosted = std::make_unique<HostedQml>(
            QStringLiteral("reader"), QStringLiteral("PDFPaneHarness.qml"),
            QVariantMap{{"source", QUrl::fromLocalFile(QString::fromStdString(file.string()))}}, QSize(900, 700));
        ASSERT_TRUE(hosted->object) << hosted->problems.join('\n').toStdString();
        view = qobject_cast<SoftDarkAwarePDFView*>(hosted->item(QStringLiteral("pdfPane")));
        ASSERT_TRUE(view);
        view->setSoftDarkDocument(SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(3)));
        c->pdfView = view;
        c->annotationDocument = annotations;
        c->acceptsInkInput = true;
        c->installedIdentity = "paper-1";
        c->installPageTap();
        c->installPageGestures();
    }
    void TearDown() override {
        c.reset();
        hosted.reset();
        SoftDarkPDF::resetForTesting();
    }
    // The page rectangle of the first `text` on page 1.
    Rect wordRect(std::u16string_view text) const {
        const auto page = view->document()->page(0);
        const auto start = page.text().characters.find(text);
        return page.selection(platform::PDFTextRange{start, text.size()})->bounds(0);
    }
    void shoot(const QString& name) {
        hosted->screenshots(name, [&] {
            const bool dark = AppAppearanceStore::shared().isDark();
            view->setDarkPages(dark);
            view->setBackgroundColor(dark ? QColor(0x1c, 0x1c, 0x1e) : QColor::fromRgbF(0.96f, 0.94f, 0.90f));
            c->refreshCitationOverlay();
            settle(*hosted, *view);
        });
    }
    QObject* popover() const { return c->citationPreview ? c->citationPreview->parent() : nullptr; }

    PreferenceSandbox sandbox;
    TemporaryFolder folder;
    std::filesystem::path file = folder / "paper.pdf";
    std::unique_ptr<HostedQml> hosted;
    SoftDarkAwarePDFView* view = nullptr;
    std::shared_ptr<PaneAnnotationsFake> annotations = std::make_shared<PaneAnnotationsFake>();
    std::shared_ptr<StructureCoordinator> c = std::make_shared<StructureCoordinator>();
};

}  // namespace

TEST(CitationUnderlineGeometry, TallerMentionsGetThickerLinesHigherUp) {
    const auto tall = CitationUnderlineGeometry::forHeight(20);
    EXPECT_DOUBLE_EQ(tall.lineWidth, 1.6);
    EXPECT_DOUBLE_EQ(tall.aboveBottom, 1.6);
    const auto small = CitationUnderlineGeometry::forHeight(10);
    EXPECT_DOUBLE_EQ(small.lineWidth, 1.2);
    EXPECT_DOUBLE_EQ(small.aboveBottom, 1);
    EXPECT_DOUBLE_EQ(CitationUnderlineGeometry::forHeight(4).lineWidth, 1);
}

TEST_F(CitationScreen, UnderlinesFollowTheStructureAndTheCaptionOpensItsPopover) {
    const Rect hotel = wordRect(u"hotel");
    const double scale = view->scaleFactor();
    DocumentAST ast;
    ast.blocks = {caption("cap-1", std::string(2000, 'x') + " a very long caption",
                          {AnnotationPosition::fromRect(Rect(72, 300, 300, 40), 3)}),
                  caption("cap-2", "", {})};
    ast.citationMentions = {
        mention(hotel, "cap-1", "Figure 1", DocumentCitationMention::Kind::caption, 0),  // page 0: the first page
        mention(Rect(100, 400, 30, 0.5 / scale), "cap-2", "Fig. 2"),
        mention(Rect(200, 400, 30, 0.6 / scale), "cap-2", "Fig. 2"),
        mention(Rect(72, 500, 40, 12), "ref-9", "[9]", DocumentCitationMention::Kind::reference, 2),
    };
    c->structure = ast;
    c->refreshCitationOverlay();
    EXPECT_EQ(c->citationASTFileId, "paper-1");
    ASSERT_TRUE(c->citationOverlayByIndex.count(0));
    EXPECT_TRUE(c->citationOverlayByIndex[0]->isVisible());
    EXPECT_EQ(c->citationOverlayByIndex[0]->z(), CitationUnderlineView::zPosition);
    EXPECT_FALSE(c->citationOverlayByIndex.count(1)) << "0.5 point high: not drawn";
    EXPECT_TRUE(c->citationOverlayByIndex.count(2)) << "0.6 point high: drawn";

    // A long caption: the popover stops at 260; without a pin handler no pin button.
    const auto hit = c->tappedCitationMention(*view->convertFromPage(Point{hotel.midX(), hotel.midY()}, 0));
    ASSERT_TRUE(hit);
    c->presentCitationPreview(hit->mention, hit->viewRect);
    QCoreApplication::processEvents();
    ASSERT_TRUE(popover());
    EXPECT_DOUBLE_EQ(popover()->property("contentHeightHint").toDouble(), 260);
    EXPECT_FALSE(hosted->item(QStringLiteral("citationMentionPreview.pin"))->isVisible());
    EXPECT_TRUE(hosted->item(QStringLiteral("citationMentionPreview.jump"))->isVisible());
    c->onPinFigure = [](const std::string&) {};
    c->presentCitationPreview(hit->mention, hit->viewRect);
    QCoreApplication::processEvents();
    shoot(QStringLiteral("reader-pdf-citation-popover"));
    EXPECT_TRUE(hosted->warnings().isEmpty()) << hosted->warnings().join('\n').toStdString();

    // A label alone: at least 64 high, no jump without quads.
    c->presentCitationPreview(ast.citationMentions[1], Rect(100, 100, 30, 10));
    QCoreApplication::processEvents();
    ASSERT_TRUE(popover());
    EXPECT_GE(popover()->property("contentHeightHint").toDouble(), 64);
    EXPECT_FALSE(c->citationPreview->findChild<QQuickItem*>(QStringLiteral("citationMentionPreview.caption"))
                     ->isVisible());

    // Another paper: the old underlines go, and a structure arriving late for the old one is dropped.
    c->installedIdentity = "paper-2";
    c->dropCitationStructure("paper-2");
    EXPECT_TRUE(c->citationOverlayByIndex.empty());
    c->applyCitationStructure(ast, "paper-1");
    EXPECT_FALSE(c->citationAST);
}

TEST_F(CitationScreen, TheReferenceCardLoadsItsItemsAndOpensOrSearches) {
    c->structure = DocumentAST{};
    const auto reference = mention(Rect(72, 500, 40, 12), "ref-9", "[9]", DocumentCitationMention::Kind::reference);
    c->presentCitationPreview(reference, Rect(100, 200, 30, 12));
    EXPECT_FALSE(c->citationPreview) << "no resolver, no card";

    auto resolver = std::make_shared<Resolver>();
    auto opener = std::make_shared<Opener>();
    std::vector<std::string> searched;
    c->resolveReferenceCitation = resolver;
    c->onOpenLibraryDocument = opener;
    c->onSearchLibrary = [&](const std::string& q) {
        searched.push_back(q);
        EXPECT_FALSE(c->citationPreview) << "the card closes before the search";
    };
    c->presentCitationPreview(reference, Rect(100, 200, 30, 12));
    QPointer<QQuickItem> first = c->citationPreview;
    c->presentCitationPreview(reference, Rect(100, 260, 30, 12));
    QCoreApplication::processEvents();
    ASSERT_TRUE(c->citationPreview);
    EXPECT_NE(c->citationPreview, first) << "only the newest card is tracked";
    ASSERT_EQ(resolver->pending.size(), 2u);
    auto presentation = std::make_shared<ReferenceCitationPresentation>();
    presentation->items = {{"Attention over fields of neurons", "Okafor, Lind (2021)", std::string("doc-7")}};
    resolver->pending[1](presentation);
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->citationPreview->property("loaded").toBool());
    EXPECT_DOUBLE_EQ(popover()->property("width").toDouble(), 320);
    shoot(QStringLiteral("reader-pdf-reference-card"));
    EXPECT_TRUE(hosted->warnings().isEmpty()) << hosted->warnings().join('\n').toStdString();

    // Open keeps the card until the open is done.
    auto* open = hosted->item(QStringLiteral("referenceCitationPreview.open"));
    ASSERT_TRUE(open);
    QMetaObject::invokeMethod(open, "clicked");
    ASSERT_EQ(opener->pending.size(), 1u);
    EXPECT_TRUE(c->citationPreview);
    opener->pending[0]();
    EXPECT_FALSE(c->citationPreview);

    c->presentCitationPreview(reference, Rect(100, 200, 30, 12));
    resolver->pending.back()(presentation);
    QCoreApplication::processEvents();
    QMetaObject::invokeMethod(hosted->item(QStringLiteral("referenceCitationPreview.search")), "clicked");
    EXPECT_EQ(searched, (std::vector<std::string>{"Attention over fields of neurons"}));
}

TEST_F(CitationScreen, OCRFramesAndTheSelectionMenuOverThePage) {
    c->showOCRSearchHit({AnnotationPosition::fromRect(wordRect(u"juliett kilo"), 1),
                         AnnotationPosition::fromRect(wordRect(u"oscar"), 1)});
    ASSERT_EQ(c->ocrSearchHitViews.size(), 2u);
    shoot(QStringLiteral("reader-pdf-ocr-frames"));
    c->clearOCRSearchHits();

    const Rect word = wordRect(u"tango");
    ASSERT_TRUE(PointerContextMenu::of(*view));
    EXPECT_TRUE(PointerContextMenu::of(*view)->requestMenu(*view->convertFromPage(Point{word.midX(), word.midY()}, 0)));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->selectedText(), "tango");
    shoot(QStringLiteral("reader-pdf-context-menu"));
    EXPECT_TRUE(view->selectionMenuOpen());
    EXPECT_TRUE(hosted->warnings().isEmpty()) << hosted->warnings().join('\n').toStdString();
}

}  // namespace quillar::test

namespace quillar::test {

TEST_F(CitationScreen, TheHoverCardShowsTheLabelBelowTheMention) {
    struct Hover final : PDFPaneCitationHover {
        CitationHoverModel model;
        CitationHoverModel* hoverModel() const override { return const_cast<CitationHoverModel*>(&model); }
    };
    DocumentAST ast;
    const Rect word = wordRect(u"quebec");
    ast.citationMentions = {mention(word, "ref-3", "[3]", DocumentCitationMention::Kind::reference)};
    c->structure = ast;
    c->refreshCitationOverlay();
    auto hover = std::make_shared<Hover>();
    c->attachCitationHover(hover);
    const QPointF point = *view->convertFromPage(Point{word.midX(), word.midY()}, 0);
    // Read before the window's own hover delivery (the test's cursor is elsewhere) can move the card away.
    QHoverEvent move(QEvent::HoverMove, point, point, point);
    QCoreApplication::sendEvent(view, &move);
    auto* card = hosted->item(QStringLiteral("citationHoverCard"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(hosted->item(QStringLiteral("citationHoverCard.label"))->property("text").toString(), "[3]");
    EXPECT_TRUE(hosted->warnings().isEmpty()) << hosted->warnings().join('\n').toStdString();
}

}  // namespace quillar::test

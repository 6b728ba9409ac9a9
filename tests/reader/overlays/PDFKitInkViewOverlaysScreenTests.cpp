// A page with a turned free-text box, two sticky-note glyphs and a selected area highlight with its action bar,
// light and dark, over the reader's PDF view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QUrl>
#include <chrono>
#include <fstream>

#include "Quillar/reader/overlays/views/FreeTextLabel.h"
#include "Quillar/reader/overlays/views/RectHighlightActionBar.h"
#include "Quillar/reader/overlays/views/RectHighlightEditOverlay.h"
#include "Quillar/reader/overlays/views/StickyGlyphView.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"
#include "tests/reader/softdark/PDFPaneHarnessScreen.h"
#include "tests/support/HostedQml.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

TextAnnotation made(std::string id, AnnotationKind kind, Rect rect, TextAnnotationRGBColor color) {
    TextAnnotation a;
    a.id = std::move(id);
    a.kind = kind;
    a.color = color;
    a.positions = {AnnotationPosition::fromRect(rect, 1)};
    return a;
}

TEST(PDFKitInkViewOverlaysScreen, AFreeTextBoxStickyNotesAndASelectedAreaHighlight) {
    PDFPaneHarnessScreen screen;
    HostedQml& hosted = screen.hosted;
    ASSERT_TRUE(hosted.object) << hosted.problems.join('\n').toStdString();
    SoftDarkAwarePDFView* view = screen.view;
    ASSERT_TRUE(view);
    view->setSoftDarkDocument(SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(2)));

    auto annotations = std::make_shared<PaneAnnotationsFake>();
    TextAnnotation box = made("label", AnnotationKind::freeText, Rect(330, 560, 180, 40), {211, 47, 47});
    box.text = "Compare with figure 2";
    box.fontSize = 16;
    box.rotation = 20;
    TextAnnotation area = made("area", AnnotationKind::image, Rect(80, 420, 220, 140), {100, 181, 246});
    annotations->annotations = {box, area, made("note1", AnnotationKind::stickyNote, Rect(520, 700, 0, 0), {255, 230, 0}),
                                made("note2", AnnotationKind::stickyNote, Rect(60, 650, 0, 0), {191, 228, 187})};
    auto coordinator = std::make_shared<PDFKitInkView::Coordinator>();
    coordinator->pdfView = view;
    coordinator->annotationDocument = annotations;
    coordinator->acceptsInkInput = true;
    coordinator->installPageTap();
    coordinator->installPageGestures();
    coordinator->renderAnnotations(*view);
    coordinator->selectedRectHighlightID = "area";
    coordinator->refreshRectEditOverlay();
    QCoreApplication::processEvents();

    ASSERT_EQ(coordinator->freeTextOverlayByID.size(), 1u);
    EXPECT_TRUE(coordinator->freeTextOverlayByID.at("label")->isVisible());
    EXPECT_DOUBLE_EQ(coordinator->freeTextOverlayByID.at("label")->rotation(), -20);
    ASSERT_EQ(coordinator->stickyOverlayByID.size(), 2u);
    ASSERT_TRUE(coordinator->rectEditOverlay && coordinator->rectActionBar);
    EXPECT_TRUE(coordinator->rectActionBar->isVisible());

    hosted.screenshots(QStringLiteral("reader-pdf-overlays"), [&] {
        const bool dark = AppAppearanceStore::shared().isDark();
        view->setDarkPages(dark);
        view->setBackgroundColor(dark ? QColor(0x1c, 0x1c, 0x1e) : QColor::fromRgbF(0.96f, 0.94f, 0.90f));
        coordinator->syncStickyOverlays();
        screen.settle();
    });

    // The yellow note's glyph shows its sheet in the note's colour.
    const QImage shot = hosted.window->grabWindow();
    StickyGlyphView* yellow = coordinator->stickyOverlayByID.at("note1");
    const QPointF middle = yellow->mapToScene(QPointF(yellow->width() / 2, yellow->height() * 0.7));
    const double ratio = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(int(middle.x() * ratio), int(middle.y() * ratio)), QColor(255, 230, 0));
    EXPECT_TRUE(hosted.warnings().isEmpty()) << hosted.warnings().join('\n').toStdString();
    coordinator.reset();
    SoftDarkPDF::resetForTesting();
}

}  // namespace
}  // namespace quillar::test

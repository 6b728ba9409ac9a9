// A highlight's edit menu open over the reader's PDF view with its colour submenu, light and dark, and the keys the
// open menu takes.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QUrl>
#include <chrono>
#include <fstream>

#include "Quillar/foundation/interface/models/QuillarText.h"
#include "Quillar/reader/pdfview/views/AnnotationSwatchImages.h"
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

TEST(PDFKitInkViewAnnotationMenuScreen, AHighlightsMenuWithItsColours) {
    PDFPaneHarnessScreen screen;
    HostedQml& hosted = screen.hosted;
    ASSERT_TRUE(hosted.object) << hosted.problems.join('\n').toStdString();
    SoftDarkAwarePDFView* view = screen.view;
    ASSERT_TRUE(view);

    // The reader's soft-dark document, which carries the paper's marks.
    view->setSoftDarkDocument(SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(2)));
    auto annotations = std::make_shared<PaneAnnotationsFake>();
    TextAnnotation highlight;
    highlight.id = "h1";
    highlight.kind = AnnotationKind::highlight;
    highlight.text = "alpha bravo charlie";
    highlight.color = {100, 181, 246};
    highlight.positions = {AnnotationPosition::fromRect(Rect(72, 655, 140, 18), 1)};
    annotations->annotations = {highlight};
    auto coordinator = std::make_shared<PDFKitInkView::Coordinator>();
    coordinator->pdfView = view;
    coordinator->annotationDocument = annotations;
    coordinator->acceptsInkInput = true;
    coordinator->onTranslateText = [](const std::string&) {};
    std::vector<std::string> deleted;
    coordinator->onExternalAnnotationDelete = [&](const std::vector<std::string>& ids) { deleted = ids; };
    coordinator->installPageTap();
    coordinator->installPageGestures();

    coordinator->renderAnnotations(*view);  // the highlight on the page, under its menu
    const auto point = view->convertFromPage(Point(200, 660), 0);
    ASSERT_TRUE(point);
    ASSERT_TRUE(coordinator->showAnnotationMenu("h1", *point));
    QCoreApplication::processEvents();
    auto* menu = hosted.find(QStringLiteral("pdfPaneMenu"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->property("visible").toBool());
    auto* colours = hosted.find(QStringLiteral("pdfPaneMenu.annotation.menu.color"));
    ASSERT_TRUE(colours);
    QMetaObject::invokeMethod(colours, "open");
    QCoreApplication::processEvents();
    EXPECT_TRUE(colours->property("visible").toBool());
    auto* blue = hosted.item(QStringLiteral("pdfPaneMenu.color.blue"));
    ASSERT_TRUE(blue);
    EXPECT_TRUE(blue->property("checked").toBool());

    // The swatches keep their own colours: the circle's middle is the colour itself.
    const QImage swatch = AnnotationSwatchImages::swatch({100, 181, 246}, 2);
    EXPECT_EQ(swatch.size(), QSize(36, 36));
    EXPECT_EQ(swatch.pixelColor(18, 18), QColor(100, 181, 246));
    EXPECT_EQ(swatch.pixelColor(0, 0).alpha(), 0);

    hosted.screenshots(QStringLiteral("reader-pdf-annotation-menu"), [&] {
        const bool dark = AppAppearanceStore::shared().isDark();
        view->setDarkPages(dark);
        view->setBackgroundColor(dark ? QColor(0x1c, 0x1c, 0x1e) : QColor::fromRgbF(0.96f, 0.94f, 0.90f));
        screen.settle();
    });
    EXPECT_TRUE(view->selectionMenuOpen());
    EXPECT_TRUE(hosted.warnings().isEmpty()) << hosted.warnings().join('\n').toStdString();

    // While it is open the menu takes Ctrl+C for its copy and Delete for its delete.
    QGuiApplication::clipboard()->clear();
    hosted.key(Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("alpha bravo charlie"));
    EXPECT_FALSE(view->selectionMenuOpen());
    ASSERT_TRUE(coordinator->showAnnotationMenu("h1", *point));
    QCoreApplication::processEvents();
    hosted.key(Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_EQ(deleted, (std::vector<std::string>{"h1"}));
    EXPECT_FALSE(coordinator->menuTargetAnnotationID);
    coordinator.reset();
    SoftDarkPDF::resetForTesting();
}

}  // namespace
}  // namespace quillar::test

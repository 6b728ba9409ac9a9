// The reader's PDF view in its QML window with the selection menu open over a selection, light and dark.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QUrl>
#include <chrono>
#include <fstream>

#include "Quillar/settings/models/AppAppearanceStore.h"
#include "Quillar/foundation/interface/models/QuillarText.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/softdark/PDFPaneHarnessScreen.h"
#include "tests/support/HostedQml.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

TEST(SoftDarkAwarePDFViewMenuScreen, ShowsTheSelectionMenuOverTheSelection) {
    PDFPaneHarnessScreen screen;
    HostedQml& hosted = screen.hosted;
    ASSERT_TRUE(hosted.object) << hosted.problems.join('\n').toStdString();
    SoftDarkAwarePDFView* view = screen.view;
    ASSERT_TRUE(view);
    view->canSendSelectionToTheme = [] { return true; };
    view->onSendSelectionToTheme = [] {};

    const auto page = view->document()->page(0);
    const auto at = page.text().characters.find(u"alpha bravo charlie");
    ASSERT_NE(at, std::u16string::npos);
    view->setCurrentSelection(page.selection(platform::PDFTextRange{at, 19}));
    const Rect bounds = view->currentSelection()->bounds(0);
    const auto point = view->convertFromPage(Point(bounds.maxX(), bounds.minY()), 0);
    ASSERT_TRUE(point);
    ASSERT_TRUE(view->showSelectionMenu(*point));
    QCoreApplication::processEvents();

    auto* menu = hosted.find(QStringLiteral("pdfPaneMenu"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->property("visible").toBool());
    auto* sendItem = hosted.item(QStringLiteral("pdfPaneMenu.") + QuillarText::localized("themes.send"));
    ASSERT_TRUE(sendItem);
    EXPECT_TRUE(sendItem->isEnabled());

    hosted.screenshots(QStringLiteral("reader-pdf-selection-menu"), [&] {
        const bool dark = AppAppearanceStore::shared().isDark();
        view->setDarkPages(dark);
        view->setBackgroundColor(dark ? QColor(0x1c, 0x1c, 0x1e) : QColor::fromRgbF(0.96f, 0.94f, 0.90f));
        screen.settle();
    });
    EXPECT_TRUE(view->selectionMenuOpen());
    EXPECT_TRUE(hosted.warnings().isEmpty()) << hosted.warnings().join('\n').toStdString();

    // A click on an entry runs it and closes the menu.
    int sent = 0;
    view->onSendSelectionToTheme = [&] { ++sent; };
    view->triggerSelectionMenuRow(QVariantList{99});  // no such row
    EXPECT_EQ(sent, 0);
    QMetaObject::invokeMethod(sendItem, "triggered");
    QCoreApplication::processEvents();
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(view->selectionMenuOpen());
    EXPECT_FALSE(menu->property("visible").toBool());
}

}  // namespace
}  // namespace quillar::test

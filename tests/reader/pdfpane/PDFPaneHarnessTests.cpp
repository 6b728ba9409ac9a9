// The PDF pane's test window: its QML shows a file's first page at fit, and says why when a file does not open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QUrl>
#include <chrono>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/support/HostedQml.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

#include <fstream>

using namespace quillar;
using namespace quillar::test;

namespace {

std::filesystem::path write(const TemporaryFolder& folder, const std::string& name, const std::string& bytes) {
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

QUrl url(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

}  // namespace

TEST(PDFPaneHarness, ShowsAFileAtFit) {
    TemporaryFolder folder;
    const auto file = write(folder, "paper.pdf", PDFPaneTestDocuments::textPages(3));
    HostedQml hosted(QStringLiteral("reader"), QStringLiteral("PDFPaneHarness.qml"), {{"source", url(file)}},
                     QSize(1000, 800));
    ASSERT_TRUE(hosted.object) << hosted.problems.join('\n').toStdString();
    auto* pane = qobject_cast<PDFPaneItem*>(hosted.item(QStringLiteral("pdfPane")));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->pageCount(), 3);
    EXPECT_TRUE(pane->autoScales());
    EXPECT_EQ(pane->displayMode(), PDFPaneItem::DisplayMode::SinglePageContinuous);
    EXPECT_FALSE(hosted.item(QStringLiteral("pdfPaneError"))->isVisible());
    for (int round = 0; round < 100 && !pane->isRenderingSettled(); ++round) {
        hosted.window->grabWindow();
        pane->waitForRenderWork(std::chrono::seconds(20));
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(pane->isRenderingSettled());
    EXPECT_FALSE(saveScreenshot(*hosted.window, QStringLiteral("pdf-pane-harness")).empty());
    EXPECT_TRUE(hosted.warnings().isEmpty()) << hosted.warnings().join('\n').toStdString();
}

TEST(PDFPaneHarness, SaysWhyAFileDoesNotOpen) {
    TemporaryFolder folder;
    const auto file = write(folder, "broken.pdf", "not a PDF at all");
    HostedQml hosted(QStringLiteral("reader"), QStringLiteral("PDFPaneHarness.qml"), {{"source", url(file)}},
                     QSize(600, 400));
    auto* pane = qobject_cast<PDFPaneItem*>(hosted.item(QStringLiteral("pdfPane")));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->pageCount(), 0);
    EXPECT_FALSE(pane->errorString().isEmpty());
    EXPECT_TRUE(hosted.item(QStringLiteral("pdfPaneError"))->isVisible());
}

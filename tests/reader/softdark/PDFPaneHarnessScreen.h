#pragma once
// A paper of text pages shown by the reader's PDF view in the pane harness (the window `quillar --pdf-pane` opens),
// hosted offscreen with its own preferences, for the screen tests of the view and what it draws over its pages.
#include <QCoreApplication>
#include <QQuickWindow>
#include <QUrl>
#include <chrono>
#include <fstream>

#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/support/HostedQml.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {

struct PDFPaneHarnessScreen {
    explicit PDFPaneHarnessScreen(int pages = 2)
        : hosted(QStringLiteral("reader"), QStringLiteral("PDFPaneHarness.qml"),
                 {{"source", QUrl::fromLocalFile(QString::fromStdString(writePaper(folder, pages)))}},
                 QSize(900, 700)),
          view(qobject_cast<SoftDarkAwarePDFView*>(hosted.item(QStringLiteral("pdfPane")))) {}

    // Frames until the pane's pages are drawn.
    void settle() {
        for (int round = 0; round < 100 && view && !view->isRenderingSettled(); ++round) {
            hosted.window->grabWindow();
            view->waitForRenderWork(std::chrono::seconds(20));
            QCoreApplication::processEvents();
        }
    }

    PreferenceSandbox sandbox;
    TemporaryFolder folder;
    HostedQml hosted;
    SoftDarkAwarePDFView* view;

private:
    static std::string writePaper(const TemporaryFolder& folder, int pages) {
        const auto file = folder / "paper.pdf";
        std::ofstream(file, std::ios::binary) << PDFPaneTestDocuments::textPages(pages);
        return file.string();
    }
};

}  // namespace quillar::test

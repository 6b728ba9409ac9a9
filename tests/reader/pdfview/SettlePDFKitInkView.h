#pragma once
// Lets a PDF view in a test window come to rest: frames are drawn, the manual main queue's due work runs and the
// pane's render workers finish, until the pane reports its rendering settled (or a hundred rounds went by).
#include <QCoreApplication>
#include <QQuickWindow>
#include <chrono>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkView.h"

namespace quillar::test {

inline void settlePDFKitInkView(QQuickWindow& window, PDFKitInkView& view, ManualMainQueue& queue) {
    for (int round = 0; round < 100; ++round) {
        window.grabWindow();
        queue.runPending();
        QCoreApplication::processEvents();
        if (view.pdfView() && view.pdfView()->isRenderingSettled()) break;
        if (view.pdfView()) view.pdfView()->waitForRenderWork(std::chrono::seconds(20));
    }
}

}  // namespace quillar::test

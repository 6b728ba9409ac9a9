#pragma once
// The PDF view's coordinator over a soft-dark-aware view of generated text pages, with a manual clock and main queue
// installed for the test. A fixture calls showPages in its SetUp, then finishes the coordinator for what it tests.
#include <gtest/gtest.h>

#include <QSizeF>
#include <memory>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"

namespace quillar::test {

class CoordinatorOnViewTest : public ::testing::Test {
protected:
    void showPages(int pages, QSizeF size = QSizeF(600, 800)) {
        MainQueue::setShared(queue);
        Clock::setShared(clock);
        SoftDarkPDF::resetForTesting();
        view = std::make_unique<SoftDarkAwarePDFView>();
        view->setSize(size);
        view->setSoftDarkDocument(SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(pages)));
        c = std::make_shared<PDFKitInkView::Coordinator>();
        c->pdfView = view.get();
    }
    void TearDown() override {
        c.reset();
        view.reset();
        queue->runPending();
        SoftDarkPDF::resetForTesting();
        Clock::setShared(nullptr);
        MainQueue::setShared(nullptr);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    std::unique_ptr<SoftDarkAwarePDFView> view;
    std::shared_ptr<PDFKitInkView::Coordinator> c;
};

}  // namespace quillar::test

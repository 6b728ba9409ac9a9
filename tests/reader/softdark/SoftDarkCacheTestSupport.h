#pragma once
// What the soft-dark cache, draw and pool tests share: soft-dark on, manual queues on one clock (the main queue's
// too), an empty image cache of a fresh generation, and pages of generated PDFs.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar::test {

class SoftDarkCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(main);
        SoftDarkPDF::resetForTesting();
        SoftDarkPDF::setQueuesForTesting(background, opening);
        SoftDarkPDFPage::setPrewarmScheduler({});
        SoftDarkPageImageCache::shared().raiseGeneration();
        SoftDarkPDF::setEnabled(true);
        refines = NotificationCenter::defaultCenter().addObserver(
            SoftDarkPDF::didRefineNotification, nullptr,
            [this](const Notification& n) { refined.push_back(std::any_cast<std::shared_ptr<SoftDarkPDFPage>>(n.object)); });
        blits = NotificationCenter::defaultCenter().addObserver(
            SoftDarkPDF::didBlitNotification, nullptr,
            [this](const Notification& n) { blitted.push_back(std::any_cast<std::shared_ptr<SoftDarkPDFPage>>(n.object)); });
    }
    void TearDown() override {
        refines.reset();
        blits.reset();
        SoftDarkPDF::setQueuesForTesting(nullptr, nullptr);
        SoftDarkPDF::resetForTesting();
        SoftDarkPageImageCache::shared().raiseGeneration();
        MainQueue::setShared(nullptr);
    }

    // A document of `pages` Letter pages of text (or of the given size), under a fresh identity.
    std::shared_ptr<SoftDarkPDFDocument> textDocument(int pages = 1, const std::string& mediaBox = "0 0 612 792",
                                                      const std::string& extraEntries = "") {
        TestPDFWriter writer;
        const int font = writer.simpleFont("Helvetica");
        for (int i = 0; i < pages; ++i) {
            TestPDFWriter::Page page;
            page.content = "BT /F1 24 Tf 72 100 Td (Page " + std::to_string(i + 1) + ") Tj ET";
            page.resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>";
            page.mediaBox = mediaBox;
            page.extraEntries = extraEntries;
            writer.addPage(page);
        }
        auto document = SoftDarkPDFDocument::fromBytes(writer.bytes());
        if (document) document->setCacheIdentity("paper-" + std::to_string(++papers) + "|0|0");
        return document;
    }

    int refinesOf(const std::shared_ptr<SoftDarkPDFPage>& page) const {
        return static_cast<int>(std::count(refined.begin(), refined.end(), page));
    }

    SoftDarkPageImageCache& cache() { return SoftDarkPageImageCache::shared(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> main = std::make_shared<ManualMainQueue>(clock);
    std::shared_ptr<ManualSerialQueue> background =
        std::make_shared<ManualSerialQueue>(SoftDarkPDF::backgroundRenderQueueLabel, clock);
    std::shared_ptr<ManualSerialQueue> opening =
        std::make_shared<ManualSerialQueue>(SoftDarkPDF::openingPageQueueLabel, clock);
    std::vector<std::shared_ptr<SoftDarkPDFPage>> refined, blitted;
    std::shared_ptr<ObservationToken> refines, blits;
    int papers = 0;
};

// A bgrx8 bitmap of one grey level.
inline std::shared_ptr<const platform::Bitmap> greyBitmap(int width, int height, std::uint8_t level = 40) {
    platform::Bitmap b;
    b.format = platform::Bitmap::Format::bgrx8;
    b.width = width;
    b.height = height;
    b.pixels.assign(b.bytesPerRow() * std::size_t(height), level);
    return std::make_shared<const platform::Bitmap>(std::move(b));
}

}  // namespace quillar::test

// A download through the real transfer session against a loopback server: the progress reaches the model in
// hundredths, and cancelling every transfer mid-download ends in a cancellation with nothing left behind.
#include <gtest/gtest.h>

#include <cmath>

#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/foundation/transfers/ApplicationState.h"
#include "Quillar/foundation/transfers/QuillarBackgroundTransferSession.h"
#include "Quillar/foundation/transfers/QuillarTransferNotification.h"
#include "Quillar/zozudu/ZozuduFileDownload.h"
#include "tests/library/transfers/PDFTransferTestSupport.h"
#include "tests/support/LoopbackHTTPServer.h"

namespace quillar::test {
namespace {

struct LoopbackWorld : TransferWorld {
    LoopbackHTTPServer server;
    std::unique_ptr<QuillarBackgroundTransferSession> session = std::make_unique<QuillarBackgroundTransferSession>();

    LoopbackWorld() {
        // In front of the user: finished transfers post no notification.
        ApplicationStateSource::install([] { return ApplicationState::active; });
        provider->downloader = [this](const std::string& key, const std::string& label,
                                      ZozuduProvider::DownloadProgress progress, std::stop_token stop) {
            const auto path = ZozuduFileDownload::attachmentFilePath(provider->userID(), std::nullopt, key);
            return ZozuduFileDownload::run(*session, platform::HTTPRequest(server.url(*path)), label, progress, stop);
        };
    }
    ~LoopbackWorld() {
        session.reset();
        QuillarTransferNotification::queue().sync([] {});
        ApplicationStateSource::install(nullptr);
    }
};

// A PDF padded to a couple of megabytes, so that the transfer reports many steps.
std::string largePDF() { return onePagePDF() + "\n%" + std::string(2 << 20, 'x') + "\n"; }

TEST(PDFTransferLoopback, ProgressReachesTheModelInHundredths) {
    LoopbackWorld world;
    const auto body = largePDF();
    world.server.handle("/users/u1/items/ATT1/file", [&](const LoopbackHTTPServer::Request&) {
        return LoopbackHTTPServer::Response{200, {{"Content-Type", "application/pdf"}}, body};
    });
    std::vector<double> fractions;
    QObject::connect(world.model->transferProgress(), &PDFTransferProgress::downloadFractionChanged,
                     [&] { fractions.push_back(world.model->transferProgress()->downloadFraction()); });

    auto outcome = world.download(libraryDocument("D1", "ATT1"));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(readBytes(outcome.value->url), body);
    ASSERT_GE(fractions.size(), 3u);
    EXPECT_TRUE(std::any_of(fractions.begin(), fractions.end(), [](double f) { return f > 0 && f < 1; }));
    for (double f : fractions) EXPECT_DOUBLE_EQ(f * 100, std::round(f * 100)) << f;
    EXPECT_EQ(fractions.back(), 0);  // the display is reset at the end
    EXPECT_TRUE(TransferWorld::workFiles().empty());

    // A key the storage does not hold reads as "not in Zozudu storage".
    auto missing = world.download(libraryDocument("D2", "ATT2"));
    auto error = missing.errorAs<LibraryOpenError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), LibraryOpenError::Code::fileNotInZozuduStorage);
    EXPECT_EQ(TransferWorld::transferLines().back(), "download · not in Zozudu storage file=ATT2");
    EXPECT_TRUE(TransferWorld::workFiles().empty());
}

TEST(PDFTransferLoopback, CancellingMidDownloadLeavesNothing) {
    LoopbackWorld world;
    LoopbackHTTPServer::HeldAnswer held({200, {{"Content-Type", "application/pdf"}}, largePDF()});
    world.server.handle("/users/u1/items/ATT1/file", held.handler());
    auto out = startDownloadAsTransfer(*world.model, world.provider, libraryDocument("D1", "ATT1"));
    world.queue->runPending();
    ASSERT_TRUE(held.waitForArrival());
    EXPECT_TRUE(world.model->isDownloadingPDF());
    world.model->cancelTransfers();
    ASSERT_TRUE(world.queue->runUntil([&] { return out->done; }));
    held.release();
    EXPECT_TRUE(out->errorAs<CancellationError>());
    EXPECT_FALSE(world.model->isDownloadingPDF());
    EXPECT_TRUE(world.model->pdfDownloadDetail().empty());
    EXPECT_EQ(world.model->transferProgress()->downloadFraction(), 0);
    EXPECT_FALSE(PDFFileStore::hasPDF("ATT1"));
    EXPECT_TRUE(TransferWorld::workFiles().empty());
}

}  // namespace
}  // namespace quillar::test

#pragma once
// A world for PDF transfer tests: isolated folders under a temp root, a waiting main queue, a manual clock, the
// English catalogue, an active account, the recording provider and a library model; and a way to run a model
// coroutine to its end.
#include <QObject>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/TaskCompletion.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "Quillar/sync/PDFAttachmentChoiceStore.h"
#include "Quillar/sync/PDFAttachmentLists.h"
#include "Quillar/sync/ZozuduPDFFetch.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {

template <class T>
struct Outcome {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;

    // The error's type, for checks.
    template <class E>
    std::optional<E> errorAs() const {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

template <class T>
QCoro::Task<> captureOutcome(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
    try {
        auto value = co_await task;
        out->value = std::move(value);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

struct TransferWorld {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    InstalledWaitingMainQueue queue;
    std::shared_ptr<FakeZozuduProvider> provider = std::make_shared<FakeZozuduProvider>();
    std::shared_ptr<WebDAVFileSync> fileSync = std::make_shared<WebDAVFileSync>();
    std::unique_ptr<LibraryModel> model;

    TransferWorld() {
        auto sources = L10nCatalog::defaultSources();
        sources.storedLanguage = [] { return std::optional<std::string>("en"); };
        sources.systemLanguageCode = [] { return std::string("en"); };
        L10nCatalog::setSharedForTesting(std::make_shared<L10nCatalog>(sources));
        Clock::setShared(clock);
        DiagnosticsLog::resetForTesting();
        LibraryCatalogSnapshot::resetCachesForTesting();
        ReadingStateStore::resetForTesting();
        PDFAttachmentLists::shared().removeAll();
        AccountDataRoot::setActiveAccountID(std::string("acct-a"));
        provider->log->onCall = [] { MainQueue::shared().post([] {}); };
        model = std::make_unique<LibraryModel>(LibraryModel::Dependencies{fileSync, [](auto&, auto&) {}});
    }
    ~TransferWorld() {
        model.reset();
        ZozuduPDFFetch::installFetch(nullptr);
        PDFAttachmentChoiceStore::setSharedForTesting(nullptr);
        PDFAttachmentLists::shared().removeAll();
        ReadingStateStore::resetForTesting();
        LibraryCatalogSnapshot::resetCachesForTesting();
        DiagnosticsLog::resetForTesting();
        Clock::setShared(nullptr);
        L10nCatalog::setSharedForTesting(nullptr);
    }

    template <class T>
    Outcome<T> run(QCoro::Task<T> task) {
        auto out = std::make_shared<Outcome<T>>();
        captureOutcome(std::move(task), out);
        EXPECT_TRUE(queue->runUntil([&] { return out->done; }));
        return *out;
    }
    Outcome<LibraryModel::PDFDownloadResult> download(const RemoteDocument& document, bool bulk = false) {
        return run(model->downloadPDF(document, provider, bulk, {}));
    }

    // Puts a copy of `bytes` into the store as a fetch from `origin` would.
    std::filesystem::path storeCopy(const std::string& fileID, const std::string& bytes,
                                    std::optional<std::string> apiFilehash, PDFFileStore::Origin origin = {"zfs"}) {
        const auto source = folders.root() / ("incoming-" + fileID + ".pdf");
        writeBytes(source, bytes);
        return PDFFileStore::write(fileID, source, {std::nullopt, std::move(apiFilehash), std::nullopt, std::nullopt,
                                                    std::move(origin)});
    }

    // The messages of the "transfer" lines, in order.
    static std::vector<std::string> transferLines() {
        std::vector<std::string> lines;
        for (const auto& line : DiagnosticsLog::recentLines()) {
            const auto at = line.find(" [transfer] ");
            if (at != std::string::npos) lines.push_back(line.substr(at + 12));
        }
        return lines;
    }
    // Files the transfers left in the private temporary folder.
    static std::vector<std::string> workFiles() {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(platform::AppFolders::privateTemporary(), ignored))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

inline RemoteDocument libraryDocument(std::string id, std::optional<std::string> fileID, std::string title = "Paper") {
    RemoteDocument d;
    d.id = std::move(id);
    d.title = std::move(title);
    d.fileID = std::move(fileID);
    d.fileLinkMode = "imported_file";
    return d;
}

inline RemoteFile attachment(std::string id, std::optional<std::int64_t> size = std::nullopt) {
    RemoteFile file;
    file.id = std::move(id);
    file.size = size;
    file.linkMode = "imported_file";
    return file;
}

// Starts the download of `document` as the model's transfer (so cancelTransfers reaches it); its outcome lands in
// the answered box.
inline std::shared_ptr<Outcome<LibraryModel::PDFDownloadResult>> startDownloadAsTransfer(
    LibraryModel& model, std::shared_ptr<ZozuduProvider> provider, RemoteDocument document) {
    auto out = std::make_shared<Outcome<LibraryModel::PDFDownloadResult>>();
    model.runTransfer([&model, provider, document, out](std::stop_token stop) {
        auto done = TaskCompletion::make();
        [](LibraryModel& model, std::shared_ptr<ZozuduProvider> provider, RemoteDocument document,
           std::stop_token stop, std::shared_ptr<Outcome<LibraryModel::PDFDownloadResult>> out,
           std::shared_ptr<TaskCompletion> done) -> QCoro::Task<> {
            auto downloading = model.downloadPDF(document, provider, false, stop);
            auto capturing = captureOutcome(std::move(downloading), out);
            co_await capturing;
            done->finish();
        }(model, provider, document, stop, out, done);
        return done;
    });
    return out;
}

}  // namespace quillar::test

#pragma once
// An annotation document's test world: isolated folders (the account root below them), a manual main queue and
// clock, executors that run store work and detached work only when the test says so, a recording library index, a
// settable structure cache, and helpers that write sidecars the way other devices leave them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/annotations/models/AnnotationDocument.h"
#include "Quillar/app/QuillarDataProtectionCenter.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/sync/QuillarCloudPendingBackupLedger.h"
#include "Quillar/sync/models/CloudKitBackupController.h"
#include "tests/support/ManualWork.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {

class AnnotationDocumentTest : public ::testing::Test {
protected:
    AnnotationDocumentTest() {
        Clock::setShared(clock);
        MainQueue::setShared(queue);
        QuillarDataProtectionCenter::shared().resetForTesting();
        QuillarCloudPendingBackupLedger::table().resetCacheForTesting();
        CloudKitBackupController::shared().resetAnnotationBackupsForTesting();
        CloudKitBackupController::shared().setAnnotationEncodeExecutor(encodes.executor());
    }
    ~AnnotationDocumentTest() override {
        CloudKitBackupController::shared().resetAnnotationBackupsForTesting();
        QuillarCloudPendingBackupLedger::table().resetCacheForTesting();
        QuillarDataProtectionCenter::shared().resetForTesting();
        queue->runPending();
        MainQueue::setShared(nullptr);
        Clock::setShared(nullptr);
    }

    std::unique_ptr<AnnotationDocument> makeDocument(std::string fileId = "F",
                                                     std::optional<std::filesystem::path> pdf = std::nullopt) {
        std::error_code ignored;
        if (pdf && std::filesystem::create_directories(pdf->parent_path(), ignored)) writeBytes(*pdf, "%PDF-1.4");
        AnnotationDocument::Services services;
        services.store = std::make_shared<AnnotationStore>();
        services.storeExecutor = storeWork.executor();
        services.detachedExecutor = detachedWork.executor();
        services.clock = clock;
        services.cachedAST = [this](const std::string& id) -> std::optional<DocumentAST> {
            auto found = structures.find(id);
            if (found == structures.end()) return std::nullopt;
            return found->second;
        };
        services.replaceAnnotations = [this](const std::string& id, const std::vector<TextAnnotation>& list) {
            indexed.emplace_back(id, list);
        };
        services.storedContentSha1 = [this](const std::string& id) -> std::optional<std::string> {
            auto found = contentSha1s.find(id);
            if (found == contentSha1s.end()) return std::nullopt;
            return found->second;
        };
        return std::make_unique<AnnotationDocument>(std::move(fileId), std::move(pdf), std::move(services));
    }

    // Runs store work, detached work and main-thread work until none is left (encodes of the backup stay queued).
    void drain() {
        for (;;) {
            bool ran = false;
            while (storeWork.runOne()) ran = true;
            while (detachedWork.runOne()) ran = true;
            ran = queue->runPending() > 0 || ran;
            if (!ran) return;
        }
    }
    // Loads and waits for the load to end.
    void load(AnnotationDocument& document) {
        bool done = false;
        document.load([&] { done = true; });
        drain();
        ASSERT_TRUE(done);
    }
    // Persists and answers the result (none when the persist did not end).
    std::optional<bool> persist(AnnotationDocument& document) {
        std::optional<bool> result;
        document.persist([&](bool written) { result = written; });
        drain();
        return result;
    }

    std::filesystem::path root() const { return AccountDataRoot::activeRoot(); }
    std::filesystem::path paperPDF(const std::string& name = "paper") const {
        return folders.root() / "papers" / (name + ".pdf");
    }
    std::filesystem::path besidePDF(const std::string& name = "paper") const {
        return folders.root() / "papers" / (name + ".lexomir-annotations");
    }
    std::filesystem::path mirror(const std::string& key) const {
        return root() / "annotations-by-doc" / (key + ".lexomir-annotations");
    }
    std::filesystem::path storeSidecar(const std::string& fileId) const {
        return root() / "annotations" / (fileId + ".lexomir-annotations");
    }

    static TimePoint at(std::int64_t seconds) { return TimePoint(std::chrono::seconds(1'700'000'000 + seconds)); }
    static TextAnnotation annotation(const std::string& id, std::int64_t page = 1) {
        TextAnnotation a;
        a.id = id;
        a.text = "text of " + id;
        a.positions = {AnnotationPosition{{10, 100}, {50, 90}, page}};
        a.createdAt = a.lastModified = at(0);
        return a;
    }
    static std::vector<TextAnnotation> annotations(int count, const std::string& prefix = "a") {
        std::vector<TextAnnotation> list;
        for (int i = 0; i < count; ++i) list.push_back(annotation(prefix + std::to_string(i)));
        return list;
    }
    static AnnotationDocumentFile file(const std::string& fileId, std::vector<TextAnnotation> list) {
        AnnotationDocumentFile f;
        f.fileId = fileId;
        f.updatedAt = at(100);
        f.annotations = std::move(list);
        return f;
    }
    static void write(const std::filesystem::path& path, const AnnotationDocumentFile& f) {
        writeBytes(path, AnnotationSidecarCoder::encode(f));
    }
    static void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
        std::filesystem::create_directories(path.parent_path());
        platform::writeFileAtomically(path, bytes);
    }
    static AnnotationDocumentFile read(const std::filesystem::path& path) {
        return AnnotationSidecarCoder::decode(platform::readFile(path));
    }
    static std::vector<QuillarIntegrityHold> holds() { return QuillarDataProtectionCenter::shared().holds(); }

    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(at(1000));
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    ManualWork storeWork;
    ManualWork detachedWork;
    ManualWork encodes;
    std::map<std::string, DocumentAST> structures;
    std::map<std::string, std::string> contentSha1s;
    std::vector<std::pair<std::string, std::vector<TextAnnotation>>> indexed;
};

}  // namespace quillar::test

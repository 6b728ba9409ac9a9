// Adding a local PDF to the Zozudu library: metadata, the upload through the provider with its stages kept in the
// pending add record, the local copy, the duplicate check, the add signals and the clean-up after a failure.
#include <chrono>
#include <thread>

#include "Platform/crypto/Digest.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/sync/PendingAddDocumentStore.h"
#include "Quillar/sync/ZozuduPDFAddMetadata.h"
#include "Quillar/telemetry/CrashReporting.h"
#include "Quillar/zozudu/ZozuduProvider.h"

namespace quillar {

struct LibraryModel::PDFAddRun {
    std::string data;
    std::string fileName;
    QuillarAnalytics::PDFAddVia via = QuillarAnalytics::PDFAddVia::addButton;
    std::optional<TimePoint> modifiedAt;
    std::shared_ptr<ZozuduProvider> provider;
    std::stop_token stop;
    PDFAddCompletion done;

    std::optional<std::string> groupID;
    TimePoint start;
    std::string md5;
    ZozuduPDFAddMetadata metadata;
    std::shared_ptr<PDFAddStageBox> box = std::make_shared<PDFAddStageBox>();
    std::optional<WebDAVAccount> webDAV;
    std::optional<PendingAddDocumentStore::ResumePoint> resume;

    std::optional<std::string> itemKey() const {
        std::lock_guard lock(box->mutex);
        return box->itemKey;
    }
    std::optional<ZozuduPDFAddStage> lastStage() const {
        std::lock_guard lock(box->mutex);
        return box->last;
    }
};

namespace {

using Pending = PendingAddDocumentStore::Pending;

std::string sourceText(const std::optional<PaperMetadataResolver::Source>& source) {
    return source ? PaperMetadataResolver::rawValue(*source) : "none";
}

// The provider's callbacks run on the adding thread: the pending record is written at once, progress goes to the
// main queue, and the stage box is guarded. Each record write names this add's own item, so an add never writes
// over the record of another add that replaced it.
ZozuduProvider::PDFAddCallbacks addCallbacks(const std::shared_ptr<LibraryModel::PDFAddRun>& run,
                                             QPointer<LibraryModel> model) {
    ZozuduProvider::PDFAddCallbacks callbacks;
    callbacks.onItemCreated = [run](const std::string& itemKey) {
        {
            std::lock_guard lock(run->box->mutex);
            run->box->itemKey = itemKey;
        }
        PendingAddDocumentStore::save(Pending{.id = itemKey, .groupID = run->groupID});
    };
    callbacks.onAttachmentCreated = [run](const std::string& attachmentKey, std::int64_t mtime) {
        auto pending = PendingAddDocumentStore::load();
        if (!pending || pending->id != run->itemKey()) return;
        pending->attachmentKey = attachmentKey;
        pending->stage = ZozuduPDFAddStage::webdavZip;
        pending->md5 = run->md5;
        pending->mtime = mtime;
        PendingAddDocumentStore::save(pending);
    };
    callbacks.onProgress = [model](double fraction) {
        MainQueue::shared().post([model, fraction] {
            if (model) model->setUploadProgress(PDFUploadPhase::uploading, fraction);
        });
    };
    callbacks.onStage = [run](ZozuduPDFAddStage stage) {
        std::optional<std::string> itemKey;
        {
            std::lock_guard lock(run->box->mutex);
            run->box->last = stage;
            itemKey = run->box->itemKey;
        }
        CrashReporting::addBreadcrumb("pdf-add", rawValue(stage));
        if (isWebDAV(stage) && itemKey) PendingAddDocumentStore::markStage(stage, *itemKey);
    };
    return callbacks;
}

}  // namespace

void LibraryModel::addPDFToZozudu(std::string data, std::string fileName, QuillarAnalytics::PDFAddVia via,
                                  std::optional<TimePoint> fileModificationDate,
                                  std::shared_ptr<ZozuduProvider> provider, std::stop_token stop,
                                  PDFAddCompletion done) {
    if (errorMessage_) setErrorMessage(std::nullopt);
    auto run = std::make_shared<PDFAddRun>();
    run->data = std::move(data);
    run->fileName = std::move(fileName);
    run->via = via;
    run->modifiedAt = fileModificationDate;
    run->provider = std::move(provider);
    run->stop = stop;
    run->done = std::move(done);
    run->groupID = state_.scope.groupID();
    run->start = Clock::shared().now();
    run->md5 = platform::md5Hex(run->data);
    setUploadProgress(PDFUploadPhase::processing, 0);
    QPointer<LibraryModel> self(this);
    std::thread([self, run, resolver = makeAddMetadataResolver()] {
        auto metadata = ZozuduPDFAddMetadata::resolve(run->data, run->fileName, resolver);
        MainQueue::shared().post([self, run, metadata = std::move(metadata)] {
            run->metadata = metadata;
            if (!self) return run->done(std::nullopt, std::make_exception_ptr(CancellationError()));
            self->continuePDFAdd(run);
        });
    }).detach();
}

void LibraryModel::continuePDFAdd(std::shared_ptr<PDFAddRun> run) {
    if (run->stop.stop_requested()) {
        resetUploadProgress();
        return run->done(std::nullopt, std::make_exception_ptr(CancellationError()));
    }
    setUploadProgress(PDFUploadPhase::uploading, 0);
    try {
        run->webDAV = webDAVFileSync_->account(run->provider->userID(), run->groupID);
    } catch (...) {
        return failPDFAdd(run, std::current_exception());
    }
    if (run->webDAV)
        run->resume = PendingAddDocumentStore::resumePoint(run->md5, run->groupID, PendingAddDocumentStore::load());
    if (run->resume) {
        std::lock_guard lock(run->box->mutex);
        run->box->itemKey = run->resume->documentID;
    }

    QPointer<LibraryModel> self(this);
    std::thread([self, run, callbacks = addCallbacks(run, self)] {
        std::optional<CreatedZozuduItem> created;
        std::exception_ptr failure;
        try {
            created = run->provider->addPDF(run->data, run->fileName, run->metadata, run->groupID, run->webDAV,
                                            run->resume, run->modifiedAt, callbacks, run->stop);
        } catch (...) {
            failure = std::current_exception();
        }
        MainQueue::shared().post([self, run, created, failure] {
            if (!self) return run->done(std::nullopt, failure ? failure : std::make_exception_ptr(CancellationError()));
            if (failure) return self->failPDFAdd(run, failure);
            // A cancellation noticed after the upload undoes the add like a failure.
            if (run->stop.stop_requested()) return self->failPDFAdd(run, std::make_exception_ptr(CancellationError()));
            self->finishPDFAdd(run, *created);
        });
    }).detach();
}

void LibraryModel::finishPDFAdd(std::shared_ptr<PDFAddRun> run, CreatedZozuduItem created) {
    // The item is complete in Zozudu: its record goes now, so that a quit before the confirmation never makes the
    // next launch delete it.
    if (auto pending = PendingAddDocumentStore::load(); pending && pending->id == created.id)
        PendingAddDocumentStore::save(std::nullopt);
    const auto elapsed = std::chrono::duration<double>(Clock::shared().now() - run->start).count();
    QuillarAnalytics::trackPDFAddSucceeded(run->metadata.itemType(), sourceText(run->metadata.source),
                                           QuillarAnalytics::pdfAddSecondsBucket(elapsed),
                                           QuillarAnalytics::pdfAddSizeBucket(std::int64_t(run->data.size())),
                                           QuillarAnalytics::pdfAddStateText(), run->via);

    auto answer = [run, created](LibraryModel& model) {
        if (created.fileID) model.setLocalCacheEpoch(model.localCacheEpoch() + 1);
        auto match = LibraryCatalogDuplicateFinder::findMatch(model.documents(), created.id, created.title,
                                                              created.doi, created.arxiv,
                                                              model.localSources().currentLocale());
        model.resetUploadProgress();
        run->done(PDFAddResult{created, std::move(match)}, nullptr);
    };
    if (!created.fileID) return answer(*this);
    QPointer<LibraryModel> self(this);
    std::thread([self, run, created, answer, now = Clock::shared().now()] {
        storeAddedPDFCopy(run->data, created, now);
        MainQueue::shared().post([self, run, answer] {
            if (!self) return run->done(std::nullopt, std::make_exception_ptr(CancellationError()));
            answer(*self);
        });
    }).detach();
}

void LibraryModel::failPDFAdd(std::shared_ptr<PDFAddRun> run, std::exception_ptr error) {
    using Reason = QuillarAnalytics::FailureReason;
    const auto reason = QuillarAnalytics::syncFailureReason(error);
    const auto stage = run->lastStage();
    const auto stageText = stage ? rawValue(*stage) : std::string("before_create");
    const auto itemType = run->metadata.itemType();
    const auto state = QuillarAnalytics::pdfAddStateText();
    QuillarAnalytics::trackPDFAddFailed(stageText, reason, itemType, state, run->via);
    if (reason != Reason::network && reason != Reason::cancelled && reason != Reason::rejected)
        CrashReporting::captureWarning("pdf-add.failed", {{"stage", stageText},
                                                          {"reason", QuillarAnalytics::rawValue(reason)},
                                                          {"type", itemType},
                                                          {"state", state}});
    startPendingAddCleanup(run->provider, run->itemKey());
    auto wrapped = LibraryOpenError::wrapping(
        error, run->webDAV ? std::optional<WebDAVServerURL>(run->webDAV->server) : std::nullopt);
    resetUploadProgress();
    run->done(std::nullopt, wrapped);
}

PaperMetadataResolver LibraryModel::makeAddMetadataResolver() const {
    PaperMetadataResolver resolver;
    for (const auto& document : state_.documents)
        resolver.catalog.push_back({document.title, document.authors, document.year, document.doi, document.arxiv});
    resolver.remoteLookup = Preferences::renameNetworkLookupEnabled();
    resolver.titleThreshold = 0.86;
    return resolver;
}

bool LibraryModel::startPendingAddCleanup(std::shared_ptr<ZozuduProvider> provider,
                                          const std::optional<std::string>& itemKey) {
    // Only this add's own record is undone: a record another add stored meanwhile names that add's good item.
    const auto pending = PendingAddDocumentStore::load();
    if (!pending || !itemKey || pending->id != *itemKey) return false;
    QPointer<LibraryModel> self(this);
    MainQueue::shared().post([self, provider] {
        if (self) self->cleanUpOrphanedPDFAdd(provider, true);  // runs on by itself; the add does not wait
    });
    return true;
}

bool LibraryModel::storeAddedPDFCopy(const std::string& data, const CreatedZozuduItem& created, TimePoint now) {
    if (data.size() < 5 || data.compare(0, 5, "%PDF-") != 0) return false;
    if (created.fileSize && *created.fileSize > 0 && *created.fileSize != std::int64_t(data.size())) return false;
    if (!created.fileID) return false;
    const auto pdf = PDFFileStore::pdfURL(*created.fileID);  // none for an id that is not a plain file name
    if (!pdf) return false;
    PDFFileStore::filesFolder();
    PDFFileStore::metaFolder();
    try {
        platform::writeFileAtomically(*pdf, data);
    } catch (const std::exception&) {
        return false;
    }
    PDFFileStore::Meta meta;
    meta.fileId = *created.fileID;
    meta.documentId = created.id;
    meta.apiFilehash = created.filehash;
    meta.size = std::int64_t(data.size());
    meta.contentSha1 = sha1HexString(data);
    meta.downloadedAt = now;
    meta.groupID = created.groupID;
    meta.source = created.fileSource;
    if (created.fileSource) meta.fileMtime = created.fileMtime;
    try {
        PDFFileStore::writeMeta(meta);
    } catch (const std::exception&) {
        // The PDF stays without its record; the store treats it as a copy of unknown origin.
    }
    return true;
}

}  // namespace quillar

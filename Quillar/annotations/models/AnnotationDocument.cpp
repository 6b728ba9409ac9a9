// The document's state and lifecycle: creation, keys, re-pointing at another paper, author names, the change of the
// paper's library item key, the queries and the undo flags.
#include "Quillar/annotations/models/AnnotationDocument.h"

#include <algorithm>
#include <thread>

#include "Quillar/foundation/account/ProfileDirectory.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/structure/store/DocumentASTCache.h"
#include "Quillar/zozudu/ProfileNameProvider.h"

namespace quillar {

namespace {

// The sidecar work of every annotation document runs here, one piece at a time and in order, so that two writes of
// one paper reach the disk in the order they were made.
void runOnStoreQueue(std::function<void()> work) {
    static SerialQueue* queue = new SerialQueue("com.quillar.annotations.store");  // outlives every document
    queue->async(std::move(work));
}

void runDetached(std::function<void()> work) { std::thread(std::move(work)).detach(); }

std::optional<std::string> recordedContentSha1(const std::string& fileId) {
    // The file store refuses an id that is no safe file name and bounds what it reads.
    auto meta = PDFFileStore::storedMeta(fileId);
    if (!meta) return std::nullopt;
    return trimmedNonEmpty(meta->contentSha1);
}

std::optional<DocumentAST> sharedCachedAST(const std::string& fileId) {
    return DocumentASTCache::shared().cachedAST(fileId);
}

void indexAnnotations(const std::string& fileId, const std::vector<TextAnnotation>& annotations) {
    LibraryIndex::shared().replaceAnnotations(fileId, annotations);
}

}  // namespace

// ---- creation

AnnotationDocument::AnnotationDocument(std::string fileId, std::optional<Path> pdfURL, Services services,
                                       QObject* parent)
    : QObject(parent),
      fileId_(std::move(fileId)),
      pdfURL_(std::move(pdfURL)),
      store_(services.store ? std::move(services.store) : std::make_shared<AnnotationStore>()),
      localActorName_(DiagnosticsLog::deviceDescription()),
      storeExecutor_(services.storeExecutor ? std::move(services.storeExecutor) : Executor(runOnStoreQueue)),
      detachedExecutor_(services.detachedExecutor ? std::move(services.detachedExecutor) : Executor(runDetached)),
      clock_(std::move(services.clock)),
      cachedAST_(services.cachedAST ? std::move(services.cachedAST) : decltype(services.cachedAST)(sharedCachedAST)),
      replaceAnnotations_(services.replaceAnnotations ? std::move(services.replaceAnnotations)
                                                      : decltype(services.replaceAnnotations)(indexAnnotations)),
      storedContentSha1_(services.storedContentSha1 ? std::move(services.storedContentSha1)
                                                    : decltype(services.storedContentSha1)(recordedContentSha1)),
      buildMissingAnchors_(services.buildMissingAnchors ? std::move(services.buildMissingAnchors)
                                                        : decltype(services.buildMissingAnchors)(buildMissingAnchors)),
      makeReanchorPlan_(services.makeReanchorPlan ? std::move(services.makeReanchorPlan)
                                                  : decltype(services.makeReanchorPlan)(planReanchoring)) {
    observeStructureBuilds();
    observeSidecarRestores();
}

AnnotationDocument::~AnnotationDocument() = default;

TimePoint AnnotationDocument::now() const { return clock_ ? clock_->now() : Clock::shared().now(); }

// ---- published state

void AnnotationDocument::advanceRevision() {
    revision_ += 1;  // unsigned: wraps
    emit revisionChanged();
}

void AnnotationDocument::setIsHydrating(bool hydrating) {
    if (hydrating == isHydrating_) return;
    isHydrating_ = hydrating;
    emit isHydratingChanged();
}

void AnnotationDocument::setLastPersistError(std::optional<std::string> error) {
    if (error == lastPersistError_) return;
    lastPersistError_ = std::move(error);
    emit lastPersistErrorChanged();
}

QString AnnotationDocument::lastPersistErrorText() const {
    return lastPersistError_ ? QString::fromStdString(*lastPersistError_) : QString();
}

void AnnotationDocument::refreshUndoFlags() {
    canUndo_ = !undoStack_.empty();
    canRedo_ = !redoStack_.empty();
    emit canUndoChanged();
    emit canRedoChanged();
    if (onHistoryFlagsChanged_) onHistoryFlagsChanged_();
}

void AnnotationDocument::emptyContent() {
    annotations_.clear();
    emit annotationsChanged();
    changeLog_.clear();
    emit changeLogChanged();
    suppressedRemoteIDs_.clear();
    supersededEmbeddedMarks_.clear();
    undoStack_.clear();
    redoStack_.clear();
}

void AnnotationDocument::setProfiles(std::weak_ptr<ProfileDirectory> profiles,
                                     std::shared_ptr<ProfileNameProvider> provider) {
    profiles_ = std::move(profiles);
    nameProvider_ = std::move(provider);
}

void AnnotationDocument::setLocalActor(std::string name, std::optional<std::string> profileID) {
    localActorName_ = std::move(name);
    localActorProfileID_ = std::move(profileID);
}

// ---- keys and re-pointing

void AnnotationDocument::setKeys(const std::optional<std::string>& zozuduItemKey,
                                 const std::optional<std::string>& ownBackupKey) {
    zozuduItemKey_ = trimmedNonEmpty(zozuduItemKey);
    ownBackupKey_ = trimmedNonEmpty(ownBackupKey);
}

void AnnotationDocument::rebind(std::string fileId, std::optional<Path> pdfURL,
                                const std::optional<std::string>& zozuduItemKey,
                                const std::optional<std::string>& ownBackupKey) {
    rebindGeneration_ += 1;  // a load still running belongs to the paper shown before
    setIsHydrating(true);
    fileId_ = std::move(fileId);
    pdfURL_ = std::move(pdfURL);
    setKeys(zozuduItemKey, ownBackupKey);
    emptyContent();
    conflictRemotes_.clear();
    refreshUndoFlags();
    advanceRevision();
    // The next read of the new paper comes from disk (load reads from disk in any case).
    storeExecutor_([store = store_, id = fileId_] { store->dropCachedFile(id); });
}

// ---- author names

void AnnotationDocument::applyAuthorNames() {
    const auto profiles = profiles_.lock();
    if (!profiles) return;
    const auto names = profiles->names();
    bool wrote = false;
    for (auto& annotation : annotations_) {
        if (!annotation.authorProfileId || annotation.authorProfileId->empty()) continue;
        auto name = names.find(*annotation.authorProfileId);
        if (name == names.end()) continue;
        annotation.authorDisplayName = name->second;  // written even when equal
        wrote = true;
    }
    if (wrote) emit annotationsChanged();
}

void AnnotationDocument::refreshAuthorNames(Completion done) {
    const auto profiles = profiles_.lock();
    if (!profiles || isHydrating_) {
        if (done) done();
        return;
    }
    std::set<std::string> ids;
    for (const auto& annotation : annotations_)
        if (annotation.authorProfileId) ids.insert(*annotation.authorProfileId);
    for (const auto& entry : changeLog_)
        if (entry.actorProfileId) ids.insert(*entry.actorProfileId);
    if (ids.empty()) {
        if (done) done();
        return;
    }
    hop<bool>(
        detachedExecutor_,
        [profiles = std::weak_ptr<ProfileDirectory>(profiles), provider = nameProvider_, ids] {
            auto directory = profiles.lock();
            if (directory && provider) directory->resolve(ids, *provider);
            return true;
        },
        [this, done](Outcome<bool>) {
            applyAuthorNames();
            if (const auto profiles = profiles_.lock()) {
                const auto names = profiles->names();
                bool wrote = false;
                for (auto& entry : changeLog_) {
                    if (!entry.actorProfileId || entry.actorProfileId->empty()) continue;
                    auto name = names.find(*entry.actorProfileId);
                    if (name == names.end()) continue;
                    entry.actorDisplayName = name->second;
                    wrote = true;
                }
                if (wrote) emit changeLogChanged();
            }
            advanceRevision();
            persist([done](bool) {
                if (done) done();
            });
        });
}

// ---- the library item key

void AnnotationDocument::setLibraryItemKey(const std::optional<std::string>& key, Completion done) {
    const std::optional<std::string> newKey = trimmedNonEmpty(key);
    const std::optional<std::string> oldKey = zozuduItemKey_;
    zozuduItemKey_ = newKey;
    ownBackupKey_ = std::nullopt;
    if (!oldKey && newKey) {
        bool marked = false;
        for (auto& annotation : annotations_) {
            if (annotation.pendingOp != AnnotationPendingOp::none || annotation.serverAnnotationKey ||
                annotation.tombstonedAt)
                continue;
            annotation.pendingOp = AnnotationPendingOp::create;
            marked = true;
        }
        if (marked) {
            emit annotationsChanged();
            advanceRevision();
            persist([done](bool) {
                if (done) done();
            });
            return;
        }
    }
    if (done) done();
}

// ---- queries

bool AnnotationDocument::hasPendingPushes() const {
    return std::any_of(annotations_.begin(), annotations_.end(), [](const TextAnnotation& a) {
        return a.pendingOp == AnnotationPendingOp::create || a.pendingOp == AnnotationPendingOp::update ||
               a.pendingOp == AnnotationPendingOp::delete_;
    });
}

std::vector<TextAnnotation> AnnotationDocument::conflictedAnnotations() const {
    std::vector<TextAnnotation> conflicted;
    for (const auto& annotation : annotations_)
        if (annotation.pendingOp == AnnotationPendingOp::conflict && !annotation.tombstonedAt)
            conflicted.push_back(annotation);
    return conflicted;
}

std::optional<RemoteAnnotationDTO> AnnotationDocument::conflictRemote(const std::string& annotationId) const {
    auto found = conflictRemotes_.find(annotationId);
    if (found == conflictRemotes_.end()) return std::nullopt;
    return found->second;
}

}  // namespace quillar

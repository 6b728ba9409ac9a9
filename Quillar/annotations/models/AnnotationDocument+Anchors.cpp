// Structural anchors of the document's annotations: whenever the paper's structure is loaded or rebuilt, the
// annotations that lack a current anchor get one (built off the main thread on copies, applied by id against the
// annotations as they are then), and after a load the quality of the anchors is reported.
#include "Quillar/annotations/models/AnnotationDocument.h"

#include <unordered_map>
#include <unordered_set>

#include "Quillar/structure/store/DocumentASTCache.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

constexpr std::int64_t currentNormalizerVersion = 1;

bool hasCurrentAnchor(const TextAnnotation& annotation) {
    return annotation.anchor && annotation.anchor->normalizerVersion == currentNormalizerVersion;
}

}  // namespace

void AnnotationDocument::observeStructureBuilds() {
    astObserver_ = NotificationCenter::defaultCenter().addObserver(
        DocumentASTCache::didBuildNotification, &MainQueue::shared(),
        [self = QPointer<AnnotationDocument>(this)](const Notification& notification) {
            if (!self) return;
            auto found = notification.userInfo.find("fileId");
            if (found == notification.userInfo.end()) return;
            const auto* fileId = std::any_cast<std::string>(&found->second);
            if (!fileId || *fileId != self->fileId_) return;
            std::optional<DocumentAST> structure = self->cachedAST_(*fileId);
            if (!structure) return;
            MainQueue::shared().post([self, structure = std::move(*structure)] {
                if (self) self->refreshAnchors(structure, false);
            });
        });
}

void AnnotationDocument::refreshAnchors(const DocumentAST& structure, bool reportResolution,
                                        std::function<void(std::int64_t)> done) {
    if (!done) done = [](std::int64_t) {};
    if (structure.fileId != fileId_ || isHydrating_) return done(0);
    const std::string contentSha1 = storedContentSha1_(fileId_).value_or(std::string());
    const std::int64_t moved = 0;  // content-change moves are applied before the missing anchors are built

    auto shared = std::make_shared<const DocumentAST>(structure);
    hop<std::vector<std::pair<std::string, StructuralAnchor>>>(
        detachedExecutor_,
        [build = buildMissingAnchors_, snapshot = annotations_, shared, contentSha1] {
            return build(snapshot, *shared, contentSha1);
        },
        [this, moved, shared, reportResolution, done = std::move(done)](
            Outcome<std::vector<std::pair<std::string, StructuralAnchor>>> built) mutable {
            std::int64_t total = moved;
            // Anchors built for a paper the document no longer shows, or while it hydrates, are dropped.
            const bool applies = !isHydrating_ && fileId_ == shared->fileId && built.value && !built.value->empty();
            if (applies) {
                std::unordered_map<std::string, std::size_t> indexById;
                for (std::size_t i = 0; i < annotations_.size(); ++i) indexById.try_emplace(annotations_[i].id, i);
                for (auto& [id, anchor] : *built.value) {
                    auto found = indexById.find(id);
                    if (found == indexById.end()) continue;
                    TextAnnotation& annotation = annotations_[found->second];
                    if (annotation.tombstonedAt || hasCurrentAnchor(annotation)) continue;
                    annotation.anchor = std::move(anchor);
                    total += 1;
                }
                if (total > moved) emit annotationsChanged();
            }
            finishAnchorRefresh(total, shared, reportResolution, std::move(done));
        });
}

void AnnotationDocument::finishAnchorRefresh(std::int64_t total, const std::shared_ptr<const DocumentAST>& structure,
                                             bool reportResolution, std::function<void(std::int64_t)> done) {
    auto report = [self = QPointer<AnnotationDocument>(this), total, structure, reportResolution,
                   done = std::move(done)](bool) {
        if (self && reportResolution) self->reportAnchorResolution(*structure);
        done(total);
    };
    if (total <= 0) return report(false);
    advanceRevision();
    persist(std::move(report));
}

void AnnotationDocument::reportAnchorResolution(const DocumentAST& structure) const {
    std::unordered_set<std::string> blockIds;
    for (const auto& block : structure.blocks) blockIds.insert(block.id);
    std::int64_t live = 0, exact = 0, stale = 0, unresolved = 0;
    for (const auto& annotation : annotations_) {
        if (annotation.tombstonedAt) continue;
        live += 1;
        if (!annotation.anchor) {
            unresolved += 1;
        } else if (hasCurrentAnchor(annotation) && blockIds.contains(annotation.anchor->blockID)) {
            exact += 1;
        } else {
            stale += 1;
        }
    }
    if (live >= 1) QuillarAnalytics::trackAnchorResolution(live, exact, stale, unresolved);
}

}  // namespace quillar

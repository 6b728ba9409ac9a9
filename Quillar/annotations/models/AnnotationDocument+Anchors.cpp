// Structural anchors of the document's annotations: an annotation gets one when it is edited while the paper's
// structure is cached; whenever the structure is loaded or rebuilt, annotations anchored against other PDF content
// are moved to where their anchors now lie, and those that lack a current anchor get one (both computed off the main
// thread on copies, applied by id against the annotations as they are then); after a load the quality of the anchors
// is reported.
#include "Quillar/annotations/models/AnnotationDocument.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "Platform/files/AtomicFile.h"
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/annotations/anchors/AnchorBlockLookup.h"
#include "Quillar/annotations/anchors/ReanchorPlan.h"
#include "Quillar/pdf/objects/PDFObjectReader.h"
#include "Quillar/structure/store/DocumentASTCache.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

constexpr std::int64_t currentNormalizerVersion = 1;

bool hasCurrentAnchor(const TextAnnotation& annotation) {
    return annotation.anchor && annotation.anchor->normalizerVersion == currentNormalizerVersion;
}

}  // namespace

// The PDF is read with plain reads: a mapped file that is cut short meanwhile would bring the process down.
ReanchorPlan AnnotationDocument::planReanchoring(const std::vector<TextAnnotation>& annotations, const DocumentAST& structure,
                                                  const std::string& contentSha1, const Path& pdfURL) {
    std::optional<std::string> bytes;
    std::set<std::string> exportSources;
    try {
        bytes = platform::readFile(pdfURL);
        for (std::string source : PDFObjectReader::open(*bytes).exportSources()) {
            std::transform(source.begin(), source.end(), source.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            exportSources.insert(std::move(source));
        }
    } catch (const std::exception&) {
        exportSources.clear();  // the plan is still made from the opened document
    }
    try {
        const auto pdf = bytes ? platform::PDFDocument::fromBytes(std::move(*bytes)) : platform::PDFDocument::open(pdfURL);
        return ReanchorPlan::build(annotations, structure, contentSha1, exportSources, pdf);
    } catch (const std::exception&) {
        ReanchorPlan plan;  // no PDF to measure on: nothing moves
        plan.untouched = std::int64_t(annotations.size());
        return plan;
    }
}

std::vector<std::pair<std::string, StructuralAnchor>> AnnotationDocument::buildMissingAnchors(
    const std::vector<TextAnnotation>& annotations, const DocumentAST& structure, const std::string& contentSha1) {
    const BlockPageIndex index = blockIndicesByPage(structure);
    std::vector<std::pair<std::string, StructuralAnchor>> built;
    for (const auto& annotation : annotations) {
        if (annotation.tombstonedAt || hasCurrentAnchor(annotation)) continue;
        if (auto anchor = StructuralAnchor::make(annotation, structure.blocks, index, contentSha1))
            built.emplace_back(annotation.id, std::move(*anchor));
    }
    return built;
}

void AnnotationDocument::attachAnchor(TextAnnotation& annotation) const {
    if (annotation.anchor || annotation.tombstonedAt) return;
    const std::optional<DocumentAST> structure = cachedAST_(fileId_);
    if (!structure) return;  // anchored by the next refresh
    const std::string contentSha1 = storedContentSha1_(fileId_).value_or(std::string());
    // Stored even when absent: no block was found.
    annotation.anchor =
        StructuralAnchor::make(annotation, structure->blocks, blockIndicesByPage(*structure), contentSha1);
}

void AnnotationDocument::reanchorIfContentChanged(const DocumentAST& structure, const std::string& contentSha1,
                                                  std::function<void(std::int64_t)> done) {
    if (!done) done = [](std::int64_t) {};
    if (contentSha1.empty()) return done(0);
    const bool stale = std::any_of(annotations_.begin(), annotations_.end(), [&](const TextAnnotation& a) {
        return !a.tombstonedAt && a.anchor && !a.anchor->sourceContentSha1.empty() &&
               a.anchor->sourceContentSha1 != contentSha1;
    });
    if (!stale || !pdfURL_) return done(0);

    auto shared = std::make_shared<const DocumentAST>(structure);
    hop<ReanchorPlan>(
        detachedExecutor_,
        [make = makeReanchorPlan_, snapshot = annotations_, shared, contentSha1, pdfURL = *pdfURL_] {
            return make(snapshot, *shared, contentSha1, pdfURL);
        },
        [this, fileId = fileId_, done = std::move(done)](Outcome<ReanchorPlan> made) mutable {
            // A plan for a paper the document no longer shows is dropped.
            if (!made.value || fileId_ != fileId) return done(0);
            const ReanchorPlan& plan = *made.value;
            if (plan.moves.empty() && plan.unresolved.empty()) return done(0);
            std::int64_t count = 0;
            for (const auto& move : plan.moves) {
                auto found = std::find_if(annotations_.begin(), annotations_.end(),
                                          [&](const TextAnnotation& a) { return a.id == move.annotationId; });
                if (found == annotations_.end()) continue;
                const TextAnnotation before = *found;
                TextAnnotation moved = before;
                moved.positions = move.positions;
                moved.anchor = move.anchor;
                moved.lastModified = now();
                if (zozuduItemKey_ && moved.pendingOp == AnnotationPendingOp::none)
                    moved.pendingOp = moved.serverAnnotationKey ? AnnotationPendingOp::update : AnnotationPendingOp::create;
                *found = std::move(moved);
                emit annotationsChanged();
                recordHistory(AnnotationHistoryAction::updated, *found, false, before);
                count += 1;
            }
            auto publish = [self = QPointer<AnnotationDocument>(this), count, unresolved = std::int64_t(plan.unresolved.size()),
                            confidences = [&] {
                                std::vector<AnchorResolutionConfidence> all;
                                for (const auto& move : plan.moves) all.push_back(move.confidence);
                                return all;
                            }(),
                            done = std::move(done)](bool) {
                if (self) {
                    self->lastReanchor_ = ReanchorSummary{count, unresolved, self->now()};
                    emit self->lastReanchorChanged();
                }
                QuillarAnalytics::trackAnchorsReanchored(count, unresolved, confidences);
                done(count);
            };
            if (count < 1) return publish(false);
            advanceRevision();
            persist(std::move(publish));
        });
}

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
    auto shared = std::make_shared<const DocumentAST>(structure);
    reanchorIfContentChanged(structure, contentSha1, [this, shared, contentSha1, reportResolution,
                                                      done = std::move(done)](std::int64_t moved) mutable {
        addMissingAnchors(moved, shared, contentSha1, reportResolution, std::move(done));
    });
}

void AnnotationDocument::addMissingAnchors(std::int64_t moved, const std::shared_ptr<const DocumentAST>& shared,
                                           const std::string& contentSha1, bool reportResolution,
                                           std::function<void(std::int64_t)> done) {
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

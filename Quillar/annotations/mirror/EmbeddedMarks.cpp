#include "Quillar/annotations/mirror/EmbeddedMarks.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {

struct Eviction {
    std::mutex mutex;
    std::shared_ptr<const std::function<void(const std::string&)>> evict;
};

Eviction& eviction() {
    static Eviction* state = new Eviction();  // used until the process ends
    return *state;
}

}  // namespace

void removeEmbeddedMarks(PDFMarkTarget& target, const std::optional<std::set<int>>& pageIndices) {
    if (!target.layer) return;
    const auto snapshot = target.layer->snapshot();
    const auto onPages = [&](int page) {
        if (page < 0 || std::size_t(page) >= target.pageCount) return false;
        return !pageIndices || pageIndices->contains(page);
    };
    std::vector<PDFMark> kept;
    bool removed = false;
    for (const PDFMark& mark : snapshot->marks()) {
        if (onPages(mark.pageIndex) && mark.name.starts_with(annotationMarkRemovalPrefix)) {
            removed = true;
            continue;
        }
        kept.push_back(mark);
    }
    if (removed) target.layer->setMarks(std::move(kept));
}

std::map<std::string, std::int64_t> embeddedAnnotationIds(const PDFMarkTarget& target) {
    std::map<std::string, std::int64_t> counts;
    if (!target.layer) return counts;
    std::optional<std::set<int>> pages;
    if (target.softDark) {
        std::unique_lock lock(SoftDarkPDF::renderLock());
        pages = target.softDark->marks(lock).quillarAnnotatedPageIndices;
    }
    const auto snapshot = target.layer->snapshot();
    for (const PDFMark& mark : snapshot->marks()) {
        if (mark.pageIndex < 0 || std::size_t(mark.pageIndex) >= target.pageCount) continue;
        if (pages && !pages->contains(mark.pageIndex)) continue;
        if (!mark.name.starts_with(annotationMarkPrefix)) continue;
        counts[mark.name.substr(annotationMarkPrefix.size())] += 1;
    }
    return counts;
}

std::map<std::string, std::int64_t> expectedMarkCounts(const std::vector<TextAnnotation>& annotations) {
    std::map<std::string, std::int64_t> counts;
    for (const auto& annotation : annotations) {
        if (!annotation.isLive()) continue;
        if (annotation.kind != AnnotationKind::highlight && annotation.kind != AnnotationKind::underline &&
            annotation.kind != AnnotationKind::image)
            continue;
        // An image area is mirrored from its first position alone: expecting a mark per position would keep it out
        // of step for ever.
        const auto positions = std::int64_t(annotation.positions.size());
        counts[annotation.id] = annotation.kind == AnnotationKind::image ? std::min<std::int64_t>(positions, 1) : positions;
    }
    return counts;
}

void dropCachedPageImages(const std::string& cacheToken) {
    std::shared_ptr<const std::function<void(const std::string&)>> evict;
    {
        std::lock_guard lock(eviction().mutex);
        evict = eviction().evict;
    }
    if (!evict) return;
    (*evict)(cacheToken);
    (*evict)(cacheToken + "#proxy");
}

void setPageImageEviction(std::function<void(const std::string& key)> evict) {
    std::lock_guard lock(eviction().mutex);
    eviction().evict = evict ? std::make_shared<const std::function<void(const std::string&)>>(std::move(evict))
                             : nullptr;
}

}  // namespace quillar

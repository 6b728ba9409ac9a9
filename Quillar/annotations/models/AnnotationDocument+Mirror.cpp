// The paper's annotations as marks on the PDF on show (the pane's mark layer; the PDF itself is never written), with
// the soft-dark bookkeeping that lets an unchanged mirror cost one hashing pass and re-renders only pages whose marks
// changed; and the marks an earlier annotated-PDF export baked into the paper's file that are now superseded.
#include <bit>
#include <limits>

#include "Platform/files/AtomicFile.h"
#include "Quillar/annotations/mirror/EmbeddedMarks.h"
#include "Quillar/annotations/models/AnnotationDocument.h"
#include "Quillar/export/ExportService.h"
#include "Quillar/foundation/records/Hasher.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/marks/SoftDarkMarkFactories.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {

int pageIndexOf(const AnnotationPosition& position) {
    const std::int64_t index = position.page - 1;  // positions count pages from 1
    return index < 0 ? 0 : int(std::min<std::int64_t>(index, std::numeric_limits<int>::max()));
}

void hashReal(Hasher& hasher, double value) { hasher.combine(std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value)); }

}  // namespace

void AnnotationDocument::mirrorIntoPDF(const std::vector<TextAnnotation>& annotations, PDFMarkTarget& target) {
    if (!target.layer) return;
    std::unique_lock lock(SoftDarkPDF::renderLock());  // the annotated pages lock

    std::vector<const TextAnnotation*> live;
    Hasher documentHasher;
    for (const auto& annotation : annotations) {
        if (!annotation.isLive()) continue;
        live.push_back(&annotation);
        hashRecordValue(documentHasher, annotation);
    }
    const std::uint64_t signature = documentHasher.finalize();

    std::optional<std::set<int>> oldPages;
    if (target.softDark) {
        SoftDarkDocumentMarks& marks = target.softDark->marks(lock);
        if (marks.lastRenderedAnnotationsSignature == signature) return;
        marks.lastRenderedAnnotationsSignature = signature;
        oldPages = marks.quillarAnnotatedPageIndices;
    }

    // The earlier marks go and the new ones come in one change of the layer.
    const auto snapshot = target.layer->snapshot();
    std::vector<PDFMark> marks;
    for (const PDFMark& mark : snapshot->marks()) {
        const bool onRewrittenPage = mark.pageIndex >= 0 && std::size_t(mark.pageIndex) < target.pageCount &&
                                     (!oldPages || oldPages->contains(mark.pageIndex));
        if (onRewrittenPage && mark.name.starts_with(annotationMarkRemovalPrefix)) continue;
        marks.push_back(mark);
    }

    std::map<int, Hasher> pageHashers;
    for (const TextAnnotation* annotation : live) {
        const bool perPosition =
            annotation->kind == AnnotationKind::highlight || annotation->kind == AnnotationKind::underline;
        const std::size_t used = perPosition ? annotation->positions.size()
                                             : std::min<std::size_t>(annotation->positions.size(), 1);
        const std::optional<std::string>& contents = perPosition ? annotation->text : annotation->comment;
        for (std::size_t i = 0; i < used; ++i) {
            const AnnotationPosition& position = annotation->positions[i];
            const int pageIndex = pageIndexOf(position);
            if (std::size_t(pageIndex) >= target.pageCount) continue;  // no such page: that mark is skipped
            const Rect rect = position.rect();
            PDFMark mark = annotation->kind == AnnotationKind::highlight ? makeHighlightAnnotation(annotation->color, rect)
                           : annotation->kind == AnnotationKind::underline
                               ? makeUnderlineAnnotation(annotation->color, rect)
                               : makeAreaAnnotation(annotation->color, rect);
            mark.name = std::string(annotationMarkPrefix) + annotation->id;
            mark.pageIndex = pageIndex;
            mark.contents = contents;
            marks.push_back(std::move(mark));

            Hasher& page = pageHashers[pageIndex];
            page.combine(annotation->id);
            page.combine(std::uint64_t(annotation->color.r));
            page.combine(std::uint64_t(annotation->color.g));
            page.combine(std::uint64_t(annotation->color.b));
            hashReal(page, rect.minX());
            hashReal(page, rect.minY());
            hashReal(page, rect.width());
            hashReal(page, rect.height());
        }
    }
    target.layer->setMarks(std::move(marks));

    std::set<int> newPages;
    for (const auto& entry : pageHashers) newPages.insert(entry.first);
    if (!target.softDark) return;  // a plain document keeps no page state to refresh
    target.softDark->marks(lock).quillarAnnotatedPageIndices = newPages;

    std::set<int> refresh = *oldPages;
    refresh.insert(newPages.begin(), newPages.end());
    for (const int index : refresh) {
        const auto page = target.softDark->page(std::size_t(index));
        if (!page) continue;
        const auto found = pageHashers.find(index);
        const std::uint64_t pageSignature = found == pageHashers.end() ? 0 : found->second.finalize();
        const auto previous = page->swapLastAppliedAnnotationSignature(pageSignature);
        if (previous != pageSignature) dropCachedPageImages(page->cacheToken());
    }
}

void AnnotationDocument::updateSupersededEmbeddedMarks(InkedPages inkedPages,
                                                       std::function<void(std::optional<std::int64_t>)> done) {
    if (!done) done = [](std::optional<std::int64_t>) {};
    if (isHydrating_ || fileId_.starts_with("sample") || !pdfURL_) return done(std::nullopt);
    const std::string fileId = fileId_;
    using Names = std::optional<std::set<std::string>>;
    hop<Names>(
        detachedExecutor_,
        [pdf = *pdfURL_, annotations = annotations_, inkedPages = std::move(inkedPages)]() -> Names {
            std::string bytes;
            try {
                bytes = platform::readFile(pdf);  // read, never mapped: a file cut short meanwhile must not fault
            } catch (...) {
                return std::nullopt;
            }
            if (!ExportService::hasExportMarker(bytes)) return std::nullopt;
            const ExportService::InkedPages inked = inkedPages ? inkedPages() : ExportService::InkedPages{};
            return ExportService::supersededEmbeddedMarks(bytes, annotations, inked);
        },
        [this, fileId, done](Outcome<Names> outcome) {
            if (outcome.error || !outcome.value || !*outcome.value) return done(std::nullopt);
            if (fileId_ != fileId || isHydrating_) return done(std::nullopt);
            std::int64_t added = 0;
            for (const auto& name : **outcome.value) added += supersededEmbeddedMarks_.insert(name).second ? 1 : 0;
            if (added == 0) return done(0);
            advanceRevision();
            persist([done, added](bool) { done(added); });
        });
}

}  // namespace quillar

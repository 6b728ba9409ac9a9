// A paper's annotations mirrored as marks on the PDF on show, read back and counted, with the soft-dark bookkeeping
// and page image cache kept in step; and superseded marks of an earlier export recorded with the paper.
#include "Quillar/annotations/mirror/EmbeddedMarks.h"
#include "Quillar/export/ExportService.h"
#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "tests/annotations/models/AnnotationDocumentWorld.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar::test {
namespace {

std::string pdfWithPages(int count) {
    TestPDFWriter writer;
    for (int i = 0; i < count; ++i) writer.addPage({});
    return writer.bytes();
}

class AnnotationMirrorTest : public AnnotationDocumentTest {
protected:
    AnnotationMirrorTest() { SoftDarkPageImageCache::shared().removeAll(); }
    ~AnnotationMirrorTest() override {
        SoftDarkPageImageCache::shared().removeAll();
        ExportService::setSupersededEmbeddedMarks({});
    }

    static TextAnnotation on(const std::string& id, AnnotationKind kind, std::vector<std::int64_t> pages) {
        TextAnnotation a = annotation(id);
        a.kind = kind;
        a.positions.clear();
        for (const auto page : pages) a.positions.push_back(AnnotationPosition{{10, 100}, {50, 90}, page});
        return a;
    }
    static std::vector<const PDFMark*> marksNamed(const PDFMarkTarget& target, const std::string& id) {
        std::vector<const PDFMark*> found;
        for (const auto& mark : snapshotOf(target)->marks())
            if (mark.name == "lexomir.annotationId:" + id) found.push_back(&mark);
        return found;
    }
    static std::shared_ptr<const PDFMarkLayer::Snapshot> snapshotOf(const PDFMarkTarget& target) {
        return target.layer->snapshot();
    }
    // Puts a page image and its proxy in the shared cache under the page's token.
    static void cacheImages(SoftDarkPDFDocument& document, std::size_t page) {
        auto& cache = SoftDarkPageImageCache::shared();
        const std::string token = document.page(page)->cacheToken();
        auto image = std::make_shared<const platform::Bitmap>(platform::Bitmap{platform::Bitmap::Format::grey8, 1, 1, {0}});
        cache.store(token, {image, 1, cache.generation()});
        cache.store(SoftDarkPageImageCache::proxyKey(token), {image, 0, cache.generation()});
    }
    static bool cached(SoftDarkPDFDocument& document, std::size_t page) {
        auto& cache = SoftDarkPageImageCache::shared();
        const std::string token = document.page(page)->cacheToken();
        const bool full = cache.entry(token).has_value();
        EXPECT_EQ(full, cache.entry(SoftDarkPageImageCache::proxyKey(token)).has_value());
        return full;
    }
};

TEST_F(AnnotationMirrorTest, MarksFollowTheLiveAnnotationsAndReadBack) {
    PDFMarkTarget target = PDFMarkTarget::plain(std::make_shared<PDFMarkLayer>(), 3);
    PDFMark foreign;
    foreign.name = "quillar.themeReveal";
    target.layer->setMarks({foreign});

    TextAnnotation highlight = on("h", AnnotationKind::highlight, {1, 1, 2});
    TextAnnotation pageZero = on("z", AnnotationKind::underline, {0, 9});  // page 9 does not exist
    TextAnnotation note = on("n", AnnotationKind::stickyNote, {2, 3});
    note.comment = "why";
    TextAnnotation doomed = on("d", AnnotationKind::highlight, {1});
    TextAnnotation pendingDelete = on("p", AnnotationKind::highlight, {1});
    pendingDelete.pendingOp = AnnotationPendingOp::delete_;
    std::vector<TextAnnotation> list = {highlight, pageZero, note, doomed, pendingDelete};
    AnnotationDocument::mirrorIntoPDF(list, target);

    const auto h = marksNamed(target, "h");
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0]->pageIndex, 0);
    EXPECT_EQ(h[1]->pageIndex, 0);
    EXPECT_EQ(h[2]->pageIndex, 1);
    EXPECT_EQ(h[0]->contents, "text of h");
    ASSERT_EQ(marksNamed(target, "z").size(), 1u);
    EXPECT_EQ(marksNamed(target, "z")[0]->pageIndex, 0) << "page 0 lands on index 0";
    ASSERT_EQ(marksNamed(target, "n").size(), 1u) << "a sticky note: its first position, one area";
    EXPECT_EQ(marksNamed(target, "n")[0]->kind, PDFMarkKind::area);
    EXPECT_EQ(marksNamed(target, "n")[0]->contents, "why");
    EXPECT_TRUE(marksNamed(target, "p").empty());

    EXPECT_EQ(expectedMarkCounts(list), (std::map<std::string, std::int64_t>{{"h", 3}, {"z", 2}, {"d", 1}}));
    EXPECT_EQ(embeddedAnnotationIds(target),
              (std::map<std::string, std::int64_t>{{"h", 3}, {"z", 1}, {"n", 1}, {"d", 1}}));

    list[3].tombstonedAt = at(1);
    AnnotationDocument::mirrorIntoPDF(list, target);
    EXPECT_TRUE(marksNamed(target, "d").empty()) << "a tombstone loses its mark";
    EXPECT_EQ(snapshotOf(target)->marks().front().name, "quillar.themeReveal") << "other marks stay";

    removeEmbeddedMarks(target, std::set{1});
    EXPECT_EQ(embeddedAnnotationIds(target), (std::map<std::string, std::int64_t>{{"h", 2}, {"z", 1}}));
    removeEmbeddedMarks(target);
    EXPECT_EQ(snapshotOf(target)->marks().size(), 1u);
}

TEST_F(AnnotationMirrorTest, ASecondMirrorChangesNothingOnASoftDarkDocumentAndRedoesAPlainOne) {
    const auto document = SoftDarkPDFDocument::fromBytes(pdfWithPages(3));
    ASSERT_TRUE(document);
    PDFMarkTarget softDark = PDFMarkTarget::softDarkDocument(std::make_shared<PDFMarkLayer>(), document);
    PDFMarkTarget plain = PDFMarkTarget::plain(std::make_shared<PDFMarkLayer>(), 3);
    const std::vector<TextAnnotation> list = {on("h", AnnotationKind::highlight, {1, 2})};

    AnnotationDocument::mirrorIntoPDF(list, softDark);
    AnnotationDocument::mirrorIntoPDF(list, plain);
    cacheImages(*document, 0);
    const auto softRevision = softDark.layer->revision();
    const auto plainRevision = plain.layer->revision();
    AnnotationDocument::mirrorIntoPDF(list, softDark);
    AnnotationDocument::mirrorIntoPDF(list, plain);
    EXPECT_EQ(softDark.layer->revision(), softRevision);
    EXPECT_TRUE(cached(*document, 0));
    EXPECT_GT(plain.layer->revision(), plainRevision);
    EXPECT_EQ(embeddedAnnotationIds(plain), (std::map<std::string, std::int64_t>{{"h", 2}}));
    {
        std::unique_lock lock(SoftDarkPDF::renderLock());
        EXPECT_EQ(document->marks(lock).quillarAnnotatedPageIndices, (std::set<int>{0, 1}));
    }
    EXPECT_EQ(embeddedAnnotationIds(softDark), (std::map<std::string, std::int64_t>{{"h", 2}}));
}

TEST_F(AnnotationMirrorTest, OnlyPagesWhoseMarksChangedLoseTheirCachedImagesAndOnlyOnce) {
    const auto document = SoftDarkPDFDocument::fromBytes(pdfWithPages(3));
    ASSERT_TRUE(document);
    PDFMarkTarget target = PDFMarkTarget::softDarkDocument(std::make_shared<PDFMarkLayer>(), document);
    for (std::size_t page : {0, 1, 2}) cacheImages(*document, page);

    AnnotationDocument::mirrorIntoPDF({on("a", AnnotationKind::highlight, {1}), on("b", AnnotationKind::image, {2})},
                                      target);
    EXPECT_FALSE(cached(*document, 0));
    EXPECT_FALSE(cached(*document, 1));
    EXPECT_TRUE(cached(*document, 2)) << "a page without marks before or after";

    // Only page 0 changes.
    for (std::size_t page : {0, 1}) cacheImages(*document, page);
    TextAnnotation recoloured = on("a", AnnotationKind::highlight, {1});
    recoloured.color = {1, 2, 3};
    AnnotationDocument::mirrorIntoPDF({recoloured, on("b", AnnotationKind::image, {2})}, target);
    EXPECT_FALSE(cached(*document, 0));
    EXPECT_TRUE(cached(*document, 1));

    // Page 0 loses its last mark: dropped once, and not again while it stays empty.
    cacheImages(*document, 0);
    AnnotationDocument::mirrorIntoPDF({on("b", AnnotationKind::image, {2})}, target);
    EXPECT_FALSE(cached(*document, 0));
    EXPECT_EQ(document->page(0)->lastAppliedAnnotationSignature(), 0u);
    cacheImages(*document, 0);
    AnnotationDocument::mirrorIntoPDF({on("b", AnnotationKind::image, {2}), on("c", AnnotationKind::image, {3})},
                                      target);
    EXPECT_TRUE(cached(*document, 0));
    EXPECT_FALSE(cached(*document, 2));
}

TEST_F(AnnotationMirrorTest, TheExportMarkerIsFoundByTwoByteSearches) {
    EXPECT_TRUE(ExportService::hasExportMarker("<< /T <5175696C6C6172> /NM <71> >>"));
    EXPECT_TRUE(ExportService::hasExportMarker("stream (Quillar) endstream"));
    EXPECT_FALSE(ExportService::hasExportMarker("<< /T <5175696c6c6172> >>")) << "the export writes upper case";
    EXPECT_FALSE(ExportService::hasExportMarker("<< /T<5175696C6C6172> /Author (Quillar Reader) >>"));
    EXPECT_FALSE(ExportService::hasExportMarker(""));
    EXPECT_EQ(ExportService::supersededEmbeddedMarks("(Quillar)", {}, {}), std::nullopt) << "none until installed";
}

TEST_F(AnnotationMirrorTest, SupersededMarksOfAnEarlierExportAreRecordedOnce) {
    writeBytes(paperPDF(), "%PDF-1.4 << /T <5175696C6C6172> >>");
    auto document = makeDocument("F", paperPDF());
    load(*document);
    document->insertAnnotation(annotation("a"), false, false);
    drain();
    std::vector<std::string> seenAnnotations;
    ExportService::setSupersededEmbeddedMarks(
        [&](std::string_view bytes, const std::vector<TextAnnotation>& annotations,
            const ExportService::InkedPages& inked) -> std::optional<std::set<std::string>> {
            EXPECT_TRUE(bytes.starts_with("%PDF"));
            EXPECT_EQ(inked, (ExportService::InkedPages{{0, "ink"}}));
            for (const auto& a : annotations) seenAnnotations.push_back(a.id);
            return std::set<std::string>{"quillar-a-p1", "quillar-ink-p1-1"};
        });
    const auto inked = [] { return ExportService::InkedPages{{0, "ink"}}; };
    std::optional<std::optional<std::int64_t>> result;
    const auto run = [&] {
        result.reset();
        document->updateSupersededEmbeddedMarks(inked, [&](std::optional<std::int64_t> n) { result = n; });
        drain();
    };

    run();
    EXPECT_EQ(result, std::optional<std::int64_t>(2));
    EXPECT_EQ(seenAnnotations, std::vector<std::string>{"a"});
    EXPECT_EQ(read(besidePDF()).supersededEmbeddedMarks,
              (std::vector<std::string>{"quillar-a-p1", "quillar-ink-p1-1"}));
    const auto revision = document->revision();
    run();
    EXPECT_EQ(result, std::optional<std::int64_t>(0));
    EXPECT_EQ(document->revision(), revision) << "nothing new: no persist";

    // Re-pointed at another paper while the file was examined: dropped.
    document->updateSupersededEmbeddedMarks(inked, [&](std::optional<std::int64_t> n) { result = n; });
    document->rebind("G", paperPDF(), std::nullopt, std::nullopt);
    drain();
    EXPECT_EQ(result, std::optional<std::optional<std::int64_t>>(std::in_place, std::nullopt));

    // A file without the marker is not examined.
    writeBytes(paperPDF("plain"), "%PDF-1.4");
    auto unmarked = makeDocument("U", paperPDF("plain"));
    load(*unmarked);
    unmarked->updateSupersededEmbeddedMarks(inked, [&](std::optional<std::int64_t> n) { result = n; });
    drain();
    EXPECT_EQ(result, std::optional<std::optional<std::int64_t>>(std::in_place, std::nullopt));
}

TEST_F(AnnotationMirrorTest, SamplePapersAndPapersWithoutAFileRecordNothing) {
    ExportService::setSupersededEmbeddedMarks([](auto, const auto&, const auto&) {
        return std::optional<std::set<std::string>>(std::set<std::string>{"quillar-a-p1"});
    });
    for (auto* id : {"sample-generated", "nofile"}) {
        SCOPED_TRACE(id);
        auto document = std::string(id) == "nofile" ? makeDocument(id) : makeDocument(id, paperPDF("sample"));
        load(*document);
        std::optional<std::optional<std::int64_t>> result;
        document->updateSupersededEmbeddedMarks({}, [&](std::optional<std::int64_t> n) { result = n; });
        EXPECT_EQ(result, std::optional<std::optional<std::int64_t>>(std::in_place, std::nullopt)) << "answered at once";
        EXPECT_EQ(detachedWork.pending(), 0u);
        EXPECT_TRUE(document->supersededEmbeddedMarks().empty());
    }
}

}  // namespace
}  // namespace quillar::test

#include <gtest/gtest.h>

#include "Platform/files/AtomicFile.h"
#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/annotations/store/AnnotationSidecarLocations.h"
#include "Quillar/annotations/store/AnnotationSidecarSurvey.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/library/index/LibraryIndexSources.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using Op = AnnotationPendingOp;

class AnnotationSidecarSurveyTests : public ::testing::Test {
protected:
    fs::path root() const { return AccountDataRoot::activeRoot(); }

    void sidecar(const fs::path& relative, const std::string& fileId, std::vector<Op> ops) {
        AnnotationDocumentFile file;
        file.fileId = fileId;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            TextAnnotation a;
            a.id = "a" + std::to_string(i);
            a.pendingOp = ops[i];
            file.annotations.push_back(a);
        }
        write(relative, AnnotationSidecarCoder::encode(file));
    }
    void write(const fs::path& relative, std::string_view bytes) {
        fs::create_directories((root() / relative).parent_path());
        platform::writeFileAtomically(root() / relative, bytes);
    }
    void meta(const std::string& fileId, std::optional<std::string> documentId,
              std::optional<std::string> filehash = std::nullopt, std::optional<std::string> groupID = std::nullopt) {
        PDFFileStore::Meta m;
        m.fileId = fileId;
        m.documentId = std::move(documentId);
        m.apiFilehash = std::move(filehash);
        m.groupID = std::move(groupID);
        m.contentSha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
        PDFFileStore::writeMeta(m);
    }

    // A library with every kind of sidecar the survey meets.
    void makeFixtureTree() {
        write("files/P1.pdf", "%PDF-1.4");
        sidecar("files/P1.lexomir-annotations", "P1", {Op::create, Op::create, Op::none});
        sidecar("annotations/P1.lexomir-annotations", "P1", {Op::create});  // the sibling beside the PDF wins
        meta("P1", "DOC1", "h1", "G1");
        sidecar("annotations/P2.lexomir-annotations", "P2", {Op::update, Op::delete_, Op::conflict});
        meta("P2", "DOC2");  // a library item whose PDF is gone: stranded
        sidecar("annotations-by-doc/DOC2.lexomir-annotations", "P2", {Op::update});
        sidecar("annotations/P3.lexomir-annotations", "P3", {Op::create});  // no meta: orphaned
        sidecar("annotations/P4.lexomir-annotations", "P4", {Op::conflict, Op::none});  // nothing owed
        sidecar("annotations/P5.lexomir-annotations", "P5", {Op::create});
        meta("P5", " \n");  // a blank document id is none
        sidecar("annotations-by-doc/GROUP_ITEM_X.lexomir-annotations", "P6", {Op::create, Op::update, Op::delete_});
        sidecar("annotations-by-doc/local-P7.lexomir-annotations", "P7", {Op::create});  // a local paper's mirror
        sidecar("annotations-by-doc/EMPTY.lexomir-annotations", "", {Op::create});
        sidecar("annotations-by-doc/BAD.lexomir-annotations", "../evil", {Op::create});
        sidecar("annotations/sample-generated.lexomir-annotations", "sample-generated", {Op::create});
        sidecar("annotations-by-doc/SAMPLE.lexomir-annotations", "sample-generated-right", {Op::create});
        sidecar("annotations/P8.lexomir-annotations.previous", "P8", {Op::create});
        sidecar("annotations/P9.lexomir-annotations.corrupt-1700000000", "P9", {Op::create});
        write("annotations/P10.lexomir-annotations", "{damaged");
        write("annotations/P11.LEXOMIR-ANNOTATIONS", "{}");
    }

    test::IsolatedAppFolders folders_;
};

TEST_F(AnnotationSidecarSurveyTests, FindsEachPaperOnceInTheFirstPlaceThatHasIt) {
    makeFixtureTree();
    const auto found = AnnotationSidecarLocations::find();
    std::vector<std::string> ids;
    for (const auto& f : found) ids.push_back(f.fileId);
    EXPECT_EQ(ids, (std::vector<std::string>{"P1", "P10", "P2", "P3", "P4", "P5", "P6", "P7", "sample-generated",
                                             "sample-generated-right"}));
    const auto& p1 = found[0];
    EXPECT_EQ(p1.annotationURL, root() / "files" / "P1.lexomir-annotations");
    EXPECT_EQ(p1.pdfURL, root() / "files" / "P1.pdf");
    EXPECT_EQ(p1.documentId, "DOC1");
    EXPECT_EQ(p1.meta->apiFilehash, "h1");
    const auto& p2 = found[2];
    EXPECT_EQ(p2.annotationURL, root() / "annotations" / "P2.lexomir-annotations");
    EXPECT_EQ(p2.pdfURL, std::nullopt);
    EXPECT_EQ(found[3].documentId, std::nullopt);
    EXPECT_EQ(found[6].annotationURL, root() / "annotations-by-doc" / "GROUP_ITEM_X.lexomir-annotations");
    EXPECT_EQ(found[6].documentId, "GROUP/ITEM/X") << "the mirror's name, slashes back";
    EXPECT_EQ(found[7].documentId, std::nullopt) << "a local paper's backup id names no document";

    EXPECT_EQ(countAnnotationSidecarFiles(), 7 + 6 + 1) << "store sidecars, mirrors (the empty id too), beside PDFs";

    // The library index reads the same.
    const auto sources = LibraryIndexSources::live();
    const auto sidecars = sources.sidecars();
    ASSERT_EQ(sidecars.size(), found.size());
    EXPECT_EQ(sidecars[6].documentId, "GROUP/ITEM/X");
    EXPECT_EQ(sources.sidecarAnnotations(p1.annotationURL)->size(), 3u);
    EXPECT_EQ(sources.sidecarAnnotations(root() / "annotations" / "P10.lexomir-annotations"), std::nullopt);
    EXPECT_TRUE(fs::exists(root() / "annotations" / "P10.lexomir-annotations")) << "looking moves nothing aside";
}

TEST_F(AnnotationSidecarSurveyTests, CountsStrandedOrphanedAndFlushablePapers) {
    makeFixtureTree();
    const auto snapshot = AnnotationSidecarSurvey::take();
    EXPECT_EQ(snapshot.strandedAnnotations, 2 + 3);
    EXPECT_EQ(snapshot.strandedDocuments, 2);
    EXPECT_EQ(snapshot.orphanedAnnotations, 3);
    EXPECT_EQ(snapshot.orphanedDocuments, 3) << "P3, P5 and the local paper P7";
    using F = AnnotationSidecarSurvey::Flushable;
    EXPECT_EQ(snapshot.flushable, (std::vector<F>{F{"P1", "DOC1", root() / "files" / "P1.pdf", "h1", "G1"},
                                                  F{"P2", "DOC2", std::nullopt, "", std::nullopt},
                                                  F{"P6", "GROUP/ITEM/X", std::nullopt, "", std::nullopt}}));

    // Distinct papers with pending changes anywhere below a folder; sample papers never count.
    EXPECT_EQ(AnnotationSidecarSurvey::pendingDocumentCount(root()), 8)
        << "P1, P2, P3, P5, P6, P7, ../evil and EMPTY (by its name)";
    EXPECT_EQ(AnnotationSidecarSurvey::pendingDocumentCount(root() / "annotations"), 4);
    EXPECT_EQ(AnnotationSidecarSurvey::pendingDocumentCount(root() / "missing"), 0);
}

TEST_F(AnnotationSidecarSurveyTests, AnEmptyAccountFindsNothingAndGetsItsFolders) {
    const fs::path accountRoot = root();
    fs::remove_all(accountRoot);
    EXPECT_TRUE(AnnotationSidecarLocations::find().empty());
    EXPECT_EQ(countAnnotationSidecarFiles(), 0);
    EXPECT_EQ(AnnotationSidecarSurvey::take(), AnnotationSidecarSurvey::Snapshot{});
    EXPECT_TRUE(fs::is_directory(accountRoot));
    EXPECT_TRUE(fs::is_directory(accountRoot / "files"));
}

}  // namespace
}  // namespace quillar

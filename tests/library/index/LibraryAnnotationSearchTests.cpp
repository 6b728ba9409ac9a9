#include <gtest/gtest.h>

#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/index/LibraryAnnotationSearch.h"
#include "tests/library/index/LibraryIndexTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using test::makeAnnotation;

TextAnnotation note(std::string id, AnnotationKind kind, std::optional<std::string> text,
                    std::optional<std::string> comment = std::nullopt) {
    TextAnnotation annotation = makeAnnotation(std::move(id), kind);
    annotation.text = std::move(text);
    annotation.comment = std::move(comment);
    return annotation;
}

RemoteDocument paper(std::string id, std::string fileId, std::string title) {
    RemoteDocument document;
    document.id = std::move(id);
    document.fileID = std::move(fileId);
    document.title = std::move(title);
    return document;
}

class LibraryAnnotationSearchTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setShared(clock); }
    void TearDown() override { Clock::setShared(nullptr); }

    LibraryIndexSources sources() {
        LibraryIndexSources sources;
        sources.sidecars = [this] {
            std::vector<LibraryIndexSources::Sidecar> found;
            for (const auto& [fileId, annotations] : sidecarFiles)
                found.push_back({fileId, std::nullopt, fs::path(fileId), std::nullopt});
            return found;
        };
        sources.sidecarAnnotations = [this](const fs::path& path) -> std::optional<std::vector<TextAnnotation>> {
            for (const auto& [fileId, annotations] : sidecarFiles)
                if (fs::path(fileId) == path) return annotations;
            return std::nullopt;
        };
        return sources;
    }
    std::vector<std::string> ids(const std::vector<LibraryAnnotationHit>& hits) {
        std::vector<std::string> result;
        for (const auto& hit : hits) result.push_back(hit.id());
        return result;
    }

    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(TimePoint(std::chrono::seconds(1'750'000'000)));
    LibraryIndex index{folders.root() / "index" / "index.sqlite"};
    std::vector<std::pair<std::string, std::vector<TextAnnotation>>> sidecarFiles;
};

TEST_F(LibraryAnnotationSearchTest, SidecarPathMatchesLooselyAndSkipsDeletedAnnotations) {
    TextAnnotation deleted = note("d", AnnotationKind::highlight, "Résumé deleted");
    deleted.pendingOp = AnnotationPendingOp::delete_;
    TextAnnotation tombstoned = note("t", AnnotationKind::highlight, "resume tombstoned");
    tombstoned.tombstonedAt = TimePoint{};
    sidecarFiles = {{"f1",
                     {deleted, tombstoned, note("h", AnnotationKind::highlight, "The RÉSUMÉ text", "resume note"),
                      note("j", AnnotationKind::highlight, "東京 大学")}},
                    {"f2", {note("o", AnnotationKind::stickyNote, std::nullopt, "resume elsewhere")}}};
    LibraryAnnotationSearch search(index, sources());
    std::vector<RemoteDocument> documents{paper("D1", "f1", "  Paper one ")};

    auto hits = search.search("resume", documents, 10);
    ASSERT_EQ(ids(hits), (std::vector<std::string>{"f1:h", "f2:o"}));
    EXPECT_EQ(hits[0].snippet, "The RÉSUMÉ text");  // one hit, from the text
    EXPECT_EQ(hits[0].documentId, "D1");
    EXPECT_EQ(hits[0].documentTitle, "Paper one");
    EXPECT_EQ(hits[1].documentTitle, L10nCatalog::localizedText("library.untitled"));
    EXPECT_EQ(ids(search.search("京大", documents, 10)), std::vector<std::string>{"f1:j"});
    EXPECT_TRUE(search.search(" \n ", documents, 10).empty());
    EXPECT_EQ(search.search("resume", documents, 1).size(), 1u);
    // Only in-scope hits count toward the limit.
    EXPECT_EQ(ids(search.search("resume", documents, 1, LibraryIndex::AnnotationScope{{"f2"}, {}})),
              std::vector<std::string>{"f2:o"});
}

TEST_F(LibraryAnnotationSearchTest, IndexPathTakesTitlesFromTheCatalogue) {
    index.replaceAnnotations("f1", {note("a", AnnotationKind::highlight, "graph theory")});
    index.replaceAnnotations("f9", {note("b", AnnotationKind::highlight, "graph drawing")});
    sidecarFiles = {{"f1", {note("s", AnnotationKind::highlight, "graph from sidecar")}}};
    LibraryAnnotationSearch search(index, sources());
    auto hits = search.search(" graph ", {paper("D1", "f1", "Catalogue title")}, 10);
    ASSERT_EQ(hits.size(), 2u);
    for (const auto& hit : hits) {
        if (hit.fileId == "f1") {
            EXPECT_EQ(hit.documentTitle, "Catalogue title");
            EXPECT_EQ(hit.documentId, "D1");
        } else {
            EXPECT_EQ(hit.documentTitle, L10nCatalog::localizedText("library.untitled"));
        }
    }
}

}  // namespace
}  // namespace quillar

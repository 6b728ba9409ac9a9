#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "Platform/files/AtomicFile.h"
#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/papers/CrossPaperModel.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

using namespace quillar;

namespace {

using Row = LibraryIndex::OwnNoteRow;
using Scope = LibraryIndex::AnnotationScope;

// A model that knows the title of one paper.
class TitledModel : public CrossPaperModel {
public:
    std::string title(const std::string& fileId, const std::string& fallback) const override {
        return fileId == "f4" ? "Known title" : fallback;
    }
};

struct Search {
    std::optional<std::string> library;
    std::optional<Scope> scope;
    std::size_t limit = 0;
    int calls = 0;
};

Row row(std::string id, std::string fileId, std::int64_t page, bool fromZozudu = false) {
    Row r;
    r.annotationId = std::move(id);
    r.fileId = std::move(fileId);
    r.page = page;
    r.note = "note " + r.annotationId;
    r.isFromZozudu = fromZozudu;
    return r;
}

RemoteDocument document(std::string id, std::string fileId, std::string title, std::optional<std::string> group) {
    RemoteDocument d;
    d.id = std::move(id);
    d.fileID = std::move(fileId);
    d.title = std::move(title);
    d.groupID = std::move(group);
    return d;
}

class CrossPaperOwnNotes : public ::testing::Test {
protected:
    CrossPaperOwnNotes() {
        model.zozuduLibrary = [] { return std::optional<std::string>("L1"); };
        model.ownNoteSources.searchOwnAnnotations = [this](const std::optional<std::string>& library,
                                                           const std::optional<Scope>& scope, std::size_t limit) {
            search = {library, scope, limit, search.calls + 1};
            return rows;
        };
        model.ownNoteSources.sidecars = [this] {
            ++sidecarScans;
            return sidecars;
        };
        model.ownNoteSources.worker = [](std::function<void()> work) { work(); };
    }

    void addSidecar(const std::string& fileId, std::vector<std::pair<std::string, std::optional<std::string>>> keys) {
        AnnotationDocumentFile file;
        file.fileId = fileId;
        for (auto& [id, key] : keys) {
            TextAnnotation annotation;
            annotation.id = id;
            annotation.serverAnnotationKey = key;
            file.annotations.push_back(annotation);
        }
        addSidecarBytes(fileId, AnnotationSidecarCoder::encode(file));
    }
    void addSidecarBytes(const std::string& fileId, const std::string& bytes) {
        const auto url = folder / (fileId + ".json");
        platform::writeFileAtomically(url, bytes);
        sidecars.push_back({fileId, std::nullopt, url, std::nullopt, std::nullopt});
    }

    static QCoro::Task<> collect(CrossPaperModel& model, std::optional<std::vector<OwnNote>>& out) {
        out = co_await model.loadOwnNotes();
    }
    std::vector<OwnNote> load() {
        std::optional<std::vector<OwnNote>> notes;
        auto task = collect(model, notes);
        EXPECT_TRUE(queue->runUntil([&] { return notes.has_value(); }));
        return notes.value_or(std::vector<OwnNote>{});
    }

    test::InstalledWaitingMainQueue queue;
    test::TemporaryFolder folder;
    TitledModel model;
    std::vector<Row> rows;
    std::vector<AnnotationSidecarLocations::Found> sidecars;
    Search search;
    int sidecarScans = 0;
};

TEST_F(CrossPaperOwnNotes, ACollectionThatCannotBeResolvedHasNoNotes) {
    rows = {row("a1", "f1", 1)};
    model.scope = CrossPaperModel::Scope::ofCollection("C9");
    model.papersInCollection = [](const std::string&) { return std::optional<Scope>{}; };
    load();
    EXPECT_EQ(search.scope, Scope{}) << "searched with two empty sets, not without a scope";
    EXPECT_EQ(search.library, "L1");
    EXPECT_EQ(search.limit, 2000u);

    model.papersInCollection = [](const std::string& key) { return std::optional<Scope>(Scope{{key + "-file"}, {}}); };
    load();
    EXPECT_EQ(search.scope, (Scope{{"C9-file"}, {}}));
    model.scope = CrossPaperModel::Scope::all();
    load();
    EXPECT_EQ(search.scope, std::nullopt);
    EXPECT_EQ(search.calls, 3);
}

TEST_F(CrossPaperOwnNotes, NotesAreCompletedFromTheCatalogueAndTheSidecars) {
    Row blank = row("a1", "f1", 1);
    blank.title = " \n";
    blank.documentId = "  ";
    Row catalogued = row("a2", "f2", 0);
    catalogued.quote = "quoted";
    catalogued.blockId = "b1:0001";
    Row keyless = row("a3", "f1", 7);
    keyless.title = " Row title ";
    keyless.documentId = " D-row ";
    Row undecodable = row("a5", "f3", 2);
    Row titled = row("a6", "f4", 3);
    titled.title = "Row title";
    rows = {blank, catalogued, keyless, row("z1", "fz", 4, true), undecodable, titled};
    model.catalog = [] {
        return std::vector<RemoteDocument>{document("D2", "f2", " Catalogue title ", "G7"),
                                           document("D2b", "f2", "Second of the file", "G8")};
    };
    addSidecar("f1", {{"a1", "  "}, {"a3", std::nullopt}});
    addSidecar("f2", {{"a2", " K2 \n"}});
    addSidecarBytes("f3", "{not json");
    addSidecar("fz", {{"z1", "never read"}});

    const auto notes = load();
    ASSERT_EQ(notes.size(), 6u);
    const std::string untitled = L10nCatalog::localizedText("library.untitled");
    EXPECT_EQ(notes[0], (OwnNote{"a1", "f1", std::nullopt, std::nullopt, untitled, 0, "note a1", std::nullopt,
                                 AnnotationKind::highlight, false, std::nullopt, std::nullopt}))
        << "blank title and document id, no document, a blank server key";
    EXPECT_EQ(notes[1], (OwnNote{"a2", "f2", "D2", "G7", "Catalogue title", 0, "note a2", "quoted",
                                 AnnotationKind::highlight, false, "b1:0001", "K2"}))
        << "the first document of a file id; page 0 stays 0";
    EXPECT_EQ(notes[2].documentId, "D-row");
    EXPECT_EQ(notes[2].paperTitle, "Row title");
    EXPECT_EQ(notes[2].page, 6);
    EXPECT_EQ(notes[2].remoteAnnotationId, std::nullopt);
    EXPECT_EQ(notes[3].remoteAnnotationId, "z1") << "a note from the reference library keeps its own id";
    EXPECT_TRUE(notes[3].isFromZozudu);
    EXPECT_EQ(notes[4].remoteAnnotationId, std::nullopt) << "a sidecar that does not decode is passed over";
    EXPECT_EQ(notes[5].paperTitle, "Known title") << "the analysis's own title comes first";
    EXPECT_EQ(sidecarScans, 1);
}

TEST_F(CrossPaperOwnNotes, NotesOfTheReferenceLibraryReadNoSidecar) {
    rows = {row("z1", "fz", 1, true), row("z2", "fz", 2, true)};
    addSidecar("fz", {{"z1", "K"}});
    const auto notes = load();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].remoteAnnotationId, "z2");
    EXPECT_EQ(sidecarScans, 0);

    rows.clear();
    EXPECT_TRUE(load().empty());
    EXPECT_EQ(sidecarScans, 0);
}

}  // namespace

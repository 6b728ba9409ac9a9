// The cross-paper search beside the documents, and opening its hits in order: the catalogue, the model's list, a
// stored PDF with a Zozudu key, the local shelf, else the missing-paper alert.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/library/import/local/LocalPDFShelfFile.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "Quillar/papers/CrossPaperModel.h"
#include "Quillar/reader/models/CopyNotice.h"
#include "tests/library/screen/flows/OpeningRecordingFlows.h"
#include "tests/library/import/LocalPDFTestSupport.h"

namespace quillar::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TitledCrossPaper final : public CrossPaperModel {
public:
    std::string title(const std::string& fileId, const std::string& fallback) const override {
        return fileId == "STORED" ? "Known title" : fallback;
    }
};

struct CrossWorld : OpeningFlowsWorld {
    std::map<std::string, RemoteDocument> catalogue;  // by file id
    std::unique_ptr<LocalPDFShelf> shelf;

    CrossWorld() {
        platform::Defaults::resetSharedForTesting(std::make_shared<platform::Defaults>());
        HintCenter::shared().resetForTesting();
        shelf = std::make_unique<LocalPDFShelf>(LocalPDFShelf::Functions{});
        services.shelf = shelf.get();
        services.crossPaper = std::make_shared<TitledCrossPaper>();
        services.storedDocument = [this](const std::string& fileID, const std::optional<std::string>&) {
            auto found = catalogue.find(fileID);
            return found == catalogue.end() ? std::nullopt : std::optional(found->second);
        };
        makeScreen();
    }
    ~CrossWorld() {
        HintCenter::shared().resetForTesting();
        platform::Defaults::resetSharedForTesting();
    }

    void storePDF(const std::string& fileId, std::optional<std::string> documentId) {
        writeBytes(PDFFileStore::filesFolder() / (fileId + ".pdf"), onePagePDF());
        PDFFileStore::Meta meta;
        meta.fileId = fileId;
        meta.documentId = std::move(documentId);
        meta.apiFilehash = "0123456789abcdef0123456789abcdef";
        meta.contentSha1 = std::string(40, 'a');
        meta.groupID = " 42 ";
        PDFFileStore::writeMeta(meta);
    }
    void shelve(const std::string& fileId, bool withPDF = true) {
        if (withPDF) writeBytes(PDFFileStore::filesFolder() / (fileId + ".pdf"), onePagePDF());
        LocalPDFShelfFile::write({{fileId, "Local " + fileId, TimePoint(1s), TimePoint(2s)}}, AccountDataRoot::activeRoot());
        shelf->reload();
    }
    std::vector<std::string> open(const CrossPaperPlace& place) {
        bool finished = false;
        flows->openCrossPaperPlace(place, [&] { finished = true; });
        EXPECT_TRUE(finished);
        return flows->calls;
    }
};

CrossPaperPlace placeOf(std::string fileId, std::optional<std::string> documentId = std::nullopt) {
    CrossPaperPlace place;
    place.fileId = std::move(fileId);
    place.documentId = std::move(documentId);
    return place;
}

TEST(LibraryCrossPaperFlows, HitResolvesInOrderDownToTheAlert) {
    struct Case {
        const char* name;
        std::function<void(CrossWorld&)> arrange;
        CrossPaperPlace place;
        std::vector<std::string> calls;  // none: the missing-paper alert
    };
    const std::vector<Case> cases{
        {"catalogue lookup", [](CrossWorld& w) { w.catalogue["F1"] = document("CAT", "F1"); }, placeOf("F1", "X"),
         {"openAndWait:CAT:cross_paper"}},
        {"model list by file id",
         [](CrossWorld& w) { w.model().setDocuments({document("B", "F0"), document("A", "F1")}); }, placeOf("F1", "B"),
         {"openAndWait:A:cross_paper"}},
        {"model list by item key", [](CrossWorld& w) { w.model().setDocuments({document("B", "F0")}); },
         placeOf("F9", "B"), {"openAndWait:B:cross_paper"}},
        {"stored PDF with a key", [](CrossWorld& w) { w.storePDF("STORED", " K1 "); }, placeOf("STORED"),
         {"present:STORED:cross_paper"}},
        {"stored PDF with a blank key, on the shelf",
         [](CrossWorld& w) {
             w.storePDF("LOC", "  ");
             w.shelve("LOC");
         },
         placeOf("LOC"), {"present:LOC:cross_paper"}},
        {"stored meta without its PDF", [](CrossWorld& w) {
             w.storePDF("GONE", "K2");
             fs::remove(PDFFileStore::filesFolder() / "GONE.pdf");
         },
         placeOf("GONE"), {}},
        {"shelf entry whose PDF was deleted",
         [](CrossWorld& w) {
             w.shelve("DEL");
             fs::remove(PDFFileStore::filesFolder() / "DEL.pdf");
         },
         placeOf("DEL"), {}},
        {"unknown", [](CrossWorld&) {}, placeOf("NOPE", "NOPE"), {}},
        {"id outside the store's folders",
         [](CrossWorld&) {
             // What "meta/../x.json" and "files/../x.pdf" would name, were the id joined unchecked.
             writeBytes(AccountDataRoot::activeRoot() / "x.pdf", onePagePDF());
             writeBytes(AccountDataRoot::activeRoot() / "x.json",
                        R"({"fileId":"../x","documentId":"K","contentSha1":"aa","downloadedAt":1})");
         },
         placeOf("../x"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CrossWorld w;
        c.arrange(w);
        auto place = c.place;
        place.pageIndex = 3;
        EXPECT_EQ(w.open(place), c.calls);
        if (c.calls.empty()) {
            EXPECT_EQ(w.screen->importError(), L10nCatalog::localizedText("library.notes_search.missing_doc"));
            EXPECT_FALSE(w.openDocuments.hasPendingNavigation(place.fileId, place.documentId)) << "nothing queued";
        } else {
            EXPECT_FALSE(w.screen->importError());
        }
    }
}

TEST(LibraryCrossPaperFlows, StoredPaperIsBuiltFromItsMetaAndTheKnownTitle) {
    CrossWorld w;
    w.storePDF("STORED", " K1\n");
    w.storePDF("OTHER", "K2");
    w.open(placeOf("STORED"));
    w.open(placeOf("OTHER"));
    ASSERT_EQ(w.flows->presented.size(), 2u);
    const auto& paper = w.flows->presented[0];
    EXPECT_EQ(paper.title, "Known title");
    EXPECT_EQ(paper.pdfURL, PDFFileStore::pdfURL("STORED"));
    EXPECT_EQ(paper.zozuduItemKey, "K1");
    EXPECT_EQ(paper.zozuduFilehash, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(paper.zozuduGroupId, "42");
    EXPECT_FALSE(paper.isSample);
    EXPECT_FALSE(paper.isOtherPDF);
    EXPECT_EQ(w.flows->presented[1].title, L10nCatalog::localizedText("library.untitled"));
}

TEST(LibraryCrossPaperFlows, PageQueuesAJumpAndABucketWithoutAPageAnInkHit) {
    CrossWorld w;
    w.catalogue["F1"] = document("CAT", "F1");
    auto place = placeOf("F1");
    place.pageIndex = 4;
    place.inkBucket = 9;
    place.quote = "a quote";
    w.open(place);
    EXPECT_EQ(w.openDocuments.takePendingJump("F1"), 4);
    EXPECT_FALSE(w.openDocuments.takePendingInkHit("F1", w.clock->now()));

    place.pageIndex.reset();
    w.open(place);
    EXPECT_FALSE(w.openDocuments.takePendingJump("F1"));
    EXPECT_EQ(w.openDocuments.takePendingInkHit("F1", w.clock->now()), 9);

    place.inkBucket.reset();
    w.open(place);
    EXPECT_FALSE(w.openDocuments.hasPendingNavigation("F1", "CAT"));
    EXPECT_EQ(w.flows->calls.size(), 3u);
}

TEST(LibraryCrossPaperFlows, ShelfIsSavedOnlyWhenMarkingChangedIt) {
    CrossWorld w;
    w.shelve("LOC");
    const auto file = AccountDataRoot::activeRoot() / LocalPDFShelfFile::fileName;
    w.clock->advance(10s);
    w.open(placeOf("LOC"));
    ASSERT_EQ(LocalPDFShelfFile::load(AccountDataRoot::activeRoot()).size(), 1u);
    EXPECT_EQ(LocalPDFShelfFile::load(AccountDataRoot::activeRoot())[0].lastOpenedAt, w.clock->now());

    // The file lost the entry meanwhile (another window saved): it stays as it is, the paper still opens.
    LocalPDFShelfFile::write({}, AccountDataRoot::activeRoot());
    const auto before = readBytes(file);
    w.clock->advance(10s);
    w.open(placeOf("LOC"));
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(w.flows->calls.back(), "present:LOC:cross_paper");

    // A file that cannot be read is not replaced by a list without it.
    writeBytes(file, "{not json");
    w.open(placeOf("LOC"));
    EXPECT_FALSE(fs::exists(file) && readBytes(file) != "{not json");
    EXPECT_EQ(w.flows->calls.size(), 3u);
}

TEST(LibraryCrossPaperFlows, ShowingTheSearchBringsTheSidebarOrPopsTheListAndFocusesTheField) {
    CrossWorld w;
    auto& s = *w.screen;
    s.setWindowWidth(900);
    s.setColumnVisibility(ColumnVisibility::detailOnly);
    const int focus = s.crossPaperFocusRequest();
    w.flows->showCrossPaper();
    EXPECT_EQ(s.libraryPlace(), LibraryPlace::crossPaper);
    EXPECT_EQ(s.columnVisibility(), ColumnVisibility::all);
    EXPECT_EQ(s.crossPaperFocusRequest(), focus + 1);
    EXPECT_TRUE(HintCenter::shared().isSeen("hint.cross_search"));

    s.setColumnVisibility(ColumnVisibility::automatic);
    w.flows->showCrossPaper();
    EXPECT_EQ(s.columnVisibility(), ColumnVisibility::automatic);
    EXPECT_EQ(s.crossPaperFocusRequest(), focus + 2) << "each press focuses again";

    s.setWindowWidth(400);
    s.setPath({{LibraryRoute::documents}});
    w.flows->showCrossPaper();
    EXPECT_EQ(s.pathCount(), 0);
    s.setPath({{LibraryRoute::documents, LibraryRoute::reader}});
    w.flows->showCrossPaper();
    EXPECT_EQ(s.pathCount(), 2);
}

}  // namespace
}  // namespace quillar::test

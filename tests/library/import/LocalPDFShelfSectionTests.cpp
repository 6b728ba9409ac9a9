// The section of local PDFs: when the document list carries it, which entries a search shows, the collapsed rows
// and the invitation of an empty shelf.
#include <gtest/gtest.h>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/LocalPDFShelfSectionRules.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "Quillar/library/import/models/LocalPDFShelfSectionModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar::test {
namespace {

namespace Rules = LocalPDFShelfSectionRules;
using Kind = LibraryCollectionFilter::Kind;

TEST(LocalPDFShelfSectionRules, VisibilityByFixtureSelectionSignInAndFilters) {
    auto signedIn = [] {
        Rules::Visibility v;
        v.isSignedIn = true;
        return v;
    };
    struct Case {
        const char* name;
        Rules::Visibility v;
        bool shows;
    };
    std::vector<Case> cases = {{"signed out", {}, true}, {"signed in, plain personal library", signedIn(), true}};
    auto add = [&](const char* name, bool shows, auto change) {
        Rules::Visibility v = signedIn();
        change(v);
        cases.push_back({name, v, shows});
    };
    add("sample library", false, [](auto& v) { v.isSyntheticFixture = true; });
    add("selecting", false, [](auto& v) { v.isSelecting = true; });
    add("a group", false, [](auto& v) { v.scope = LibraryScope::group("g1"); });
    add("a collection", false, [](auto& v) { v.collectionFilter = LibraryCollectionFilter::collection("Reading"); });
    add("unread", false, [](auto& v) { v.collectionFilter = Kind::unread; });
    add("a tag", false, [](auto& v) { v.selectedTags = {"ml"}; });
    add("a reading status", false, [](auto& v) { v.readingStatusFilter = LibraryReadingStatus::read; });
    add("switching scope", false, [](auto& v) { v.isSwitchingScope = true; });
    Rules::Visibility signedOutFixture;
    signedOutFixture.isSyntheticFixture = true;
    cases.push_back({"signed out over the sample library", signedOutFixture, false});
    Rules::Visibility signedOutSelecting;
    signedOutSelecting.isSelecting = true;
    cases.push_back({"signed out while selecting", signedOutSelecting, false});
    Rules::Visibility signedOutFiltered;
    signedOutFiltered.selectedTags = {"ml"};
    cases.push_back({"signed out with a tag", signedOutFiltered, true});
    for (const auto& c : cases) EXPECT_EQ(Rules::showsLocalPDFShelf(c.v), c.shows) << c.name;
}

TEST(LocalPDFShelfSectionRules, TitlesMatchEveryTokenFoldedAnyOrder) {
    const struct {
        const char* title;
        const char* query;
        bool matches;
    } cases[] = {
        {"Learning Deep Representations", "deep learn", true},
        {"Deep Learning", "learn   deep", true},
        {"Deep Structures", "deep learn", false},
        {"Résumé of Results", "resume", true},
        {"Resume of Results", "résumé", true},
        {"Naïve Bayes", "NAIVE", true},
        {"deep nets", "ＤＥＥＰ", true},
        {"ＤＥＥＰ nets", "deep", true},
        {"ｶﾀｶﾅ", "カタカナ", true},
        {"Anything", "", true},
        {"Anything", " \t ", true},
        {"", "a", false},
        {"Straße", "strasse", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::titleMatches(c.title, c.query), c.matches) << c.title << " / " << c.query;
}

TEST(LocalPDFShelfSectionRules, CollapsesAtFourAndHidesAnEmptyShelfOnceSearching) {
    EXPECT_EQ(Rules::visibleRowCount(3, false), 3u);
    EXPECT_FALSE(Rules::showsToggle(3));
    EXPECT_EQ(Rules::visibleRowCount(4, false), 3u);
    EXPECT_TRUE(Rules::showsToggle(4));
    EXPECT_EQ(Rules::visibleRowCount(5, false), 3u);
    EXPECT_EQ(Rules::visibleRowCount(5, true), 5u);

    EXPECT_TRUE(Rules::showsSection(0, true, ""));
    EXPECT_TRUE(Rules::showsSection(0, true, "  \n"));
    EXPECT_FALSE(Rules::showsSection(0, true, "a"));
    EXPECT_FALSE(Rules::showsSection(0, false, ""));
    EXPECT_TRUE(Rules::showsSection(2, false, "a"));
}

class LocalPDFShelfSectionTest : public ::testing::Test {
protected:
    LocalPDFShelf::Functions functions() {
        return {[this] { return folders.root() / "shelf"; }, [](const std::string&) { return true; },
                [] { return TimePoint(std::chrono::seconds(1700000000)); }};
    }
    void fill(int count, std::string firstTitle = "Paper 0") {
        std::vector<LocalPDFShelfEntry> entries;
        for (int i = 0; i < count; ++i) {
            const TimePoint at = TimePoint(std::chrono::seconds(1700000000 - 86400 * i));
            entries.push_back({"f" + std::to_string(i), i == 0 ? firstTitle : "Paper " + std::to_string(i), at, at});
        }
        shelf.save(entries);
    }

    IsolatedAppFolders folders;
    InstalledWaitingMainQueue queue;
    LocalPDFShelf shelf{functions()};
    LocalPDFShelfSectionModel section{shelf};
};

TEST_F(LocalPDFShelfSectionTest, RowsCollapseAtFourAndTheButtonTogglesThem) {
    const struct {
        int entries;
        int collapsedRows;
        bool toggle;
    } cases[] = {{3, 3, false}, {4, 3, true}, {5, 3, true}};
    for (const auto& c : cases) {
        fill(c.entries);
        section.setExpanded(false);
        EXPECT_TRUE(section.showsSection()) << c.entries;
        EXPECT_EQ(section.matchCount(), c.entries);
        EXPECT_EQ(section.countText(), QString::number(c.entries));
        EXPECT_EQ(section.rows().size(), c.collapsedRows) << c.entries;
        EXPECT_EQ(section.showsToggle(), c.toggle) << c.entries;
        if (!c.toggle) {
            EXPECT_TRUE(section.toggleText().isEmpty());
            continue;
        }
        EXPECT_EQ(section.toggleText().toStdString(),
                  L10nCatalog::formattedText("local_pdf.section.show_all", {std::int64_t(c.entries)}));
        section.toggleExpanded();
        EXPECT_EQ(section.rows().size(), c.entries);
        EXPECT_EQ(section.toggleText().toStdString(), L10nCatalog::localizedText("local_pdf.section.show_fewer"));
    }
}

TEST_F(LocalPDFShelfSectionTest, RowsNameUntitledEntriesAndCarryTheirDates) {
    fill(2, "");
    const auto rows = section.rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap()["title"].toString().toStdString(), L10nCatalog::localizedText("library.untitled"));
    EXPECT_EQ(rows[0].toMap()["fileId"], "f0");
    EXPECT_FALSE(rows[0].toMap()["date"].toString().isEmpty());
    EXPECT_NE(rows[0].toMap()["date"], rows[1].toMap()["date"]);
    EXPECT_FALSE(rows[0].toMap()["date"].toString().contains(':'));  // a date without its time

    std::vector<std::string> opened;
    section.onOpen = [&](const LocalPDFShelfEntry& entry) { opened.push_back(entry.fileId); };
    section.open("f1");
    section.open("not-there");
    EXPECT_EQ(opened, std::vector<std::string>{"f1"});
}

TEST_F(LocalPDFShelfSectionTest, AnEmptyShelfInvitesOnlyWithABlankQuery) {
    int pickers = 0;
    section.onOpenPicker = [&] { ++pickers; };
    section.setShowsEmptyState(true);
    EXPECT_TRUE(section.showsSection());
    EXPECT_TRUE(section.showsEmptyRow());
    EXPECT_TRUE(section.countText().isEmpty());
    section.openPicker();
    EXPECT_EQ(pickers, 1);
    section.setQuery("a");
    EXPECT_FALSE(section.showsSection());
    section.setQuery("   ");
    EXPECT_TRUE(section.showsSection());
    section.setShowsEmptyState(false);
    EXPECT_FALSE(section.showsSection());

    fill(2);
    section.setQuery("paper 1");
    EXPECT_TRUE(section.showsSection());
    EXPECT_EQ(section.matchCount(), 1);
    section.setQuery("nothing like it");
    EXPECT_FALSE(section.showsSection());
}

TEST(LocalPDFShelfSectionScreen, TheScreenShowsTheSectionAndTheSectionFollowsTheScreen) {
    IsolatedAppFolders folders;
    InstalledWaitingMainQueue queue;
    ZozuduSession::shared().resetForTesting();
    OpenDocumentsSession openDocuments;
    LocalPDFShelf shelf;
    auto neighbours = std::make_shared<RecordingScreenNeighbours>();
    LibraryScreenModel::Dependencies dependencies;
    dependencies.openDocuments = &openDocuments;
    dependencies.neighbours = neighbours;
    dependencies.flows = neighbours;
    dependencies.shelf = &shelf;
    auto screen = std::make_unique<LibraryScreenModel>(dependencies);
    auto& model = *screen->model();

    EXPECT_TRUE(screen->showsLocalPDFShelf());
    screen->beginSelecting();
    EXPECT_FALSE(screen->showsLocalPDFShelf());
    screen->endSelecting();
    model.setIsSyntheticFixture(true);
    EXPECT_FALSE(screen->showsLocalPDFShelf());
    model.setIsSyntheticFixture(false);
    model.setSelectedTags({"ml"});
    EXPECT_TRUE(screen->showsLocalPDFShelf());  // signed out, filters do not matter

    LocalPDFShelfSectionModel section(shelf);
    section.setScreen(screen.get());
    EXPECT_TRUE(section.showsEmptyState());
    model.setSearchQuery("deep");
    EXPECT_EQ(section.query(), "deep");
    section.openPicker();
    EXPECT_TRUE(screen->showImporter());
    EXPECT_TRUE(screen->importerAllowsSeveral());

    section.setScreen(nullptr);
    screen.reset();
    ZozuduSession::shared().resetForTesting();
}

}  // namespace
}  // namespace quillar::test

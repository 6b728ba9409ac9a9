// The library's documents list: what each row shows, starring and tapping, the paged list with its placeholder,
// chips and empty texts, the actions of a row, and the open-document picker's filter.
#include <gtest/gtest.h>

#include <fstream>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/panels/models/LibraryDocumentListModel.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/models/OpenDocumentPickerModel.h"
#include "Quillar/library/panels/OpenDocumentPickerFilter.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/papers/PaperCardStore.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "Quillar/sync/PDFAttachmentChoiceStore.h"
#include "Quillar/sync/PDFAttachmentLists.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/screen/LibraryScreenTestSupport.h"
#include "tests/support/FakeZozuduProvider.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;
using S = LibraryStorageState;

std::string text(const std::string& key) { return L10nCatalog::localizedText(key); }

// The flows the rows call: opening papers and copying citations, recorded; citations can be copied unless told.
struct RecordingRowFlows final : LibraryScreenFlows {
    std::vector<std::string> opened;
    std::vector<std::string> copied;
    bool citations = true;
    void openDocument(const RemoteDocument& d, QuillarAnalytics::ReaderVia via) override {
        opened.push_back(d.id + ":" + QuillarAnalytics::rawValue(via));
    }
    std::vector<CiteMenuEntry> citeMenu(const RemoteDocument&) override {
        if (!citations) return {};
        return {{"cite.menu.bibtex", "text.quote", CitationCopier::Kind::bibtex},
                {"cite.menu.key", "key", CitationCopier::Kind::key}};
    }
    void copyCitation(CitationCopier::Kind kind, const RemoteDocument& d) override {
        copied.push_back(d.id + (kind == CitationCopier::Kind::key ? ":key" : ":bibtex"));
    }
};

struct EnglishCatalogue {
    EnglishCatalogue() {
        auto sources = L10nCatalog::defaultSources();
        sources.storedLanguage = [] { return std::optional<std::string>("en"); };
        sources.systemLanguageCode = [] { return std::string("en"); };
        L10nCatalog::setSharedForTesting(std::make_shared<L10nCatalog>(sources));
    }
    ~EnglishCatalogue() { L10nCatalog::setSharedForTesting(nullptr); }
};

struct RowsWorld : CatalogWorld {
    EnglishCatalogue english;
    std::shared_ptr<RecordingScreenNeighbours> neighbours = std::make_shared<RecordingScreenNeighbours>();
    std::shared_ptr<RecordingRowFlows> flows = std::make_shared<RecordingRowFlows>();
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LibraryScreenModel> screen;

    RowsWorld() {
        ZozuduSession::shared().resetForTesting();
        PDFAttachmentLists::shared().removeAll();
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        dependencies.neighbours = neighbours;
        dependencies.flows = flows;
        screen = std::make_unique<LibraryScreenModel>(dependencies);
    }
    ~RowsWorld() {
        screen.reset();
        ZozuduSession::shared().resetForTesting();
        PDFAttachmentLists::shared().removeAll();
        PDFAttachmentLists::shared().setRunnerForTesting(nullptr);
        PaperCardStore::setSharedForTesting(nullptr);
    }
    LibraryModel& model() { return *screen->model(); }
    void storeLocalPDF(const std::string& fileID) {
        std::filesystem::create_directories(PDFFileStore::filesFolder());
        std::ofstream(PDFFileStore::filesFolder() / (fileID + ".pdf")) << "%PDF-1.4\n";
    }
    void saveState(const std::string& id, DocumentReadingState state) {
        auto states = *ReadingStateStore::loadAll();
        states[id] = std::move(state);
        ReadingStateStore::saveAll(std::move(states));
    }
};

RemoteDocument paper(std::string id, std::optional<std::string> fileID = std::nullopt) {
    auto d = document(std::move(id), std::move(fileID), "A paper");
    d.filehash = "0123456789abcdef0123456789abcdef";
    return d;
}

DocumentReadingState readState(int pages, int visited, bool marked) {
    DocumentReadingState state;
    state.pageCount = pages;
    for (int i = 0; i < visited; ++i) state.visitedPages.insert(i);
    if (marked) state.markedReadAt = TimePoint(std::chrono::seconds(1700000000));
    return state;
}

// ---- rows

TEST(LibraryDocumentRow, WhatARowShowsForItsReadingStateStorageAndSelection) {
    EnglishCatalogue english;
    using F = LibraryDocumentRow::Facts;
    DocumentReadingState opened;
    opened.lastOpenedAt = TimePoint(std::chrono::seconds(1700000000));
    auto sample = document("sample-attention", "F-sample");
    auto linked = paper("L1", "F-linked");
    linked.fileLinkMode = "LINKED_FILE";
    linked.filehash.reset();
    auto authored = paper("A1", "F1");
    authored.authors = {"Ada", "Grace", "Edsger"};
    authored.year = 2017;
    authored.citationCount = ZozuduExtraField::CitationCount{12345, std::nullopt};

    struct Case {
        const char* name;
        RemoteDocument document;
        F facts;
        std::function<void(const LibraryDocumentRow&)> check;
    };
    const std::vector<Case> cases = {
        {"no state", paper("D1", "F1"), F{.languageCode = "en"},
         [](const LibraryDocumentRow& r) {
             EXPECT_EQ(r.dotColour, "accent");
             EXPECT_TRUE(r.titleSemibold);
             EXPECT_EQ(r.readingBadgeKey, "library.badge.unread");
             EXPECT_EQ(r.starSymbol, "star");
             EXPECT_FALSE(r.starred);
             EXPECT_TRUE(r.starEnabled);
             EXPECT_EQ(r.accessory, LibraryDocumentRow::Accessory::chevron);
             EXPECT_NE(r.accessibilityLabel.find(text("library.badge.unread")), std::string::npos);
         }},
        {"read at 100", paper("D2", "F2"), F{.readingState = readState(10, 10, true), .languageCode = "en"},
         [](const LibraryDocumentRow& r) {
             EXPECT_EQ(r.readingBadgeKey, "library.badge.read");
             EXPECT_FALSE(r.percentText);
             EXPECT_FALSE(r.showsProgressBar);
             EXPECT_TRUE(r.dotColour.empty());
             EXPECT_TRUE(r.titleSecondary);
             EXPECT_FALSE(r.titleSemibold);
         }},
        {"read at 42 in German", paper("D3", "F3"), F{.readingState = readState(100, 42, true), .languageCode = "de"},
         [](const LibraryDocumentRow& r) {
             EXPECT_EQ(r.readingBadgeKey, "library.badge.read");
             EXPECT_EQ(r.percentText, "42\u00a0%");
             EXPECT_TRUE(r.showsProgressBar);
             EXPECT_NE(r.accessibilityLabel.find("42\u00a0%"), std::string::npos);
         }},
        {"in progress at 0", paper("D4", "F4"), F{.readingState = opened, .languageCode = "en"},
         [](const LibraryDocumentRow& r) {
             EXPECT_EQ(r.readingBadgeKey, "library.badge.in_progress");
             EXPECT_FALSE(r.percentText);
             EXPECT_TRUE(r.showsProgressBar);
             EXPECT_EQ(r.percent, 0);
             EXPECT_EQ(r.dotColour, "orange");
         }},
        {"sample", sample, F{.languageCode = "en"},
         [](const LibraryDocumentRow& r) {
             EXPECT_FALSE(r.starEnabled);
             EXPECT_EQ(r.storage, S::needsDownload);  // without a hash
         }},
        {"linked in any case", linked, F{.languageCode = "en"},
         [](const LibraryDocumentRow& r) { EXPECT_EQ(r.storage, S::linked); }},
        {"linked but stored", linked, F{.hasLocalPDF = true, .languageCode = "en"},
         [](const LibraryDocumentRow& r) { EXPECT_EQ(r.storage, S::offline); }},
        {"authors, year, citations", authored, F{.languageCode = "en"},
         [](const LibraryDocumentRow& r) {
             EXPECT_EQ(r.authorsText, "Ada, Grace");
             EXPECT_EQ(r.yearText, "2017");
             EXPECT_EQ(r.citationText, "12,345");
             EXPECT_EQ(r.accessibilityLabel.find("Ada"), std::string::npos);  // authors are not read out
         }},
        {"selecting, no file", document("D5"), F{.isSelecting = true, .isSelected = true, .languageCode = "en"},
         [](const LibraryDocumentRow& r) {
             EXPECT_FALSE(r.showsStar);
             EXPECT_EQ(r.accessory, LibraryDocumentRow::Accessory::none);
             EXPECT_TRUE(r.mainEnabled);  // tapping toggles even without a file
             EXPECT_EQ(r.selectionSymbol, "checkmark.circle.fill");
             EXPECT_EQ(r.iconSymbol, "doc");
             EXPECT_EQ(r.storage, S::noPDF);
         }},
        {"no file outside selection", document("D6"), F{.languageCode = "en"},
         [](const LibraryDocumentRow& r) { EXPECT_FALSE(r.mainEnabled); }},
        {"queued", paper("D7", "F7"), F{.isQueued = true, .languageCode = "en"},
         [](const LibraryDocumentRow& r) {
             EXPECT_EQ(r.accessory, LibraryDocumentRow::Accessory::queued);
             EXPECT_FALSE(r.mainEnabled);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(LibraryDocumentRow::make(c.document, c.facts));
    }
}

TEST(LibraryDocumentRows, AFileIdThatIsNoSafePathHasNoLocalPDF) {
    RowsWorld world;
    // A catalogue id that climbs out of "files" names a file that exists there: it still counts as not stored.
    std::ofstream(PDFFileStore::filesFolder().parent_path() / "x.pdf") << "%PDF-1.4\n";
    auto escaping = paper("D1", "../x");
    EXPECT_FALSE(world.screen->hasLocalPDF(escaping));
    EXPECT_NE(world.screen->documentRow(escaping).storage, S::offline);
    world.model().setCollectionFilter(LibraryCollectionFilter::Kind::trash);
    for (const auto& entry : world.screen->rowContextMenu(escaping))
        EXPECT_NE(entry.action, LibraryRowAction::removeLocalPDF);

    world.storeLocalPDF("F2");
    EXPECT_EQ(world.screen->documentRow(paper("D2", "F2")).storage, S::offline);
}

TEST(LibraryDocumentRows, StarringWritesTheStoreOnlyWhenTheFlagChanges) {
    RowsWorld world;
    world.clock->advance(5s);
    world.screen->toggleStar(paper("D1", "F1"));
    auto state = ReadingStateStore::state("D1");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->starred);
    EXPECT_EQ(state->starredChangedAt, world.clock->now());
    EXPECT_EQ(state->updatedAt, world.clock->now());

    world.screen->toggleStar(paper("D1", "F1"));
    EXPECT_FALSE(ReadingStateStore::state("D1")->starred);

    const auto before = ReadingStateStore::loadAll();
    world.screen->toggleStar(document(""));  // an empty id is never written
    EXPECT_EQ(ReadingStateStore::loadAll(), before);
}

TEST(LibraryDocumentRows, TappingOpensOrTogglesTheSelection) {
    RowsWorld world;
    world.model().setDocuments({paper("D1", "F1"), document("D2")});
    world.screen->rowTapped(paper("D1", "F1"));
    world.screen->rowTapped(document("D2"));  // no file: cannot open
    EXPECT_EQ(world.flows->opened, std::vector<std::string>{"D1:library"});

    world.screen->beginSelecting();
    world.screen->rowTapped(document("D2"));
    EXPECT_EQ(world.model().selectedDocumentIDs(), std::set<std::string>{"D2"});
    world.screen->rowTapped(document("D2"));
    EXPECT_TRUE(world.model().selectedDocumentIDs().empty());
    EXPECT_EQ(world.flows->opened.size(), 1u);
}

// ---- the list

std::vector<RemoteDocument> papers(int count) {
    std::vector<RemoteDocument> list;
    for (int i = 0; i < count; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "D%03d", i);
        auto d = paper(id, std::string("F") + id);
        d.title = std::string("Paper ") + id;
        list.push_back(d);
    }
    return list;
}

TEST(LibraryDocumentListModel, GrowsAPageAtATimeFromTheSentinelAndStartsAgainOnANewKey) {
    RowsWorld world;
    world.model().setDocuments(papers(450));
    LibraryDocumentListModel list(*world.screen);
    EXPECT_EQ(list.rowCount(), 200);
    EXPECT_EQ(list.sentinelIndex(), 150);
    EXPECT_TRUE(list.showsLoadingRow());

    list.rowAppeared(149);  // not the sentinel
    EXPECT_EQ(list.rowCount(), 200);
    list.rowAppeared(150);
    EXPECT_EQ(list.rowCount(), 400);
    EXPECT_EQ(list.sentinelIndex(), 350);
    list.loadingRowAppeared();  // the loading row grows it as well
    EXPECT_EQ(list.rowCount(), 450);
    EXPECT_FALSE(list.showsLoadingRow());
    EXPECT_EQ(list.sentinelIndex(), -1);

    world.model().setSortOrder(LibrarySortOrder::addedNewest);
    EXPECT_EQ(list.rowCount(), 200);
}

TEST(LibraryDocumentListModel, PlaceholderChipsFooterAndEmptyTexts) {
    RowsWorld world;
    LibraryDocumentListModel list(*world.screen);
    world.model().setIsLoading(true);
    EXPECT_TRUE(list.showsPlaceholder());
    EXPECT_TRUE(list.statusChips().isEmpty());

    world.model().setDocuments(papers(3));  // a loading catalogue that holds documents shows them
    EXPECT_FALSE(list.showsPlaceholder());
    EXPECT_EQ(list.rowCount(), 3);
    const auto chips = list.statusChips();
    ASSERT_EQ(chips.size(), 4);
    EXPECT_FALSE(chips[0].toMap().contains("count"));  // All never counts
    EXPECT_EQ(chips[1].toMap()["count"].toLongLong(), 3);
    EXPECT_EQ(chips[2].toMap()["count"].toLongLong(), 0);
    EXPECT_TRUE(chips[0].toMap()["active"].toBool());
    list.chooseStatusFilter("read");
    EXPECT_EQ(world.model().readingStatusFilter(), LibraryReadingStatus::read);
    EXPECT_TRUE(list.showsEmptyState());
    EXPECT_EQ(list.emptyStateText().toStdString(), text("library.empty.status.read"));

    world.model().setCollectionFilter(LibraryCollectionFilter::Kind::trash);
    EXPECT_TRUE(list.showsTrashFooter());
    EXPECT_TRUE(list.statusChips().isEmpty());
    EXPECT_FALSE(list.showsStatusBar());

    using P = LibraryDocumentListPlan;
    using K = LibraryCollectionFilter::Kind;
    struct Case {
        std::string query;
        std::optional<LibraryReadingStatus> status;
        K filter;
        bool signedIn, fixture;
        P::EmptyState expected;
        bool catalogIsEmpty = false;
    };
    const std::vector<Case> cases = {
        {"  attention ", LibraryReadingStatus::read, K::unread, true, false, {"library.empty.search", "attention"}},
        {" \n", std::nullopt, K::unread, true, false, {"library.empty.unread", std::nullopt}},
        {"", LibraryReadingStatus::inProgress, K::trash, true, false, {"library.empty.status.in_progress", std::nullopt}},
        {"", std::nullopt, K::inProgress, false, false, {"library.empty.in_progress", std::nullopt}},
        {"", std::nullopt, K::all, false, false, {"library.empty.signed_out", std::nullopt}},
        // Signed out with no papers at all nothing can match: no "No papers match" over an empty library.
        {"nested", std::nullopt, K::all, false, false, {"library.empty.signed_out", std::nullopt}, true},
        {"nested", LibraryReadingStatus::read, K::inProgress, false, false, {"library.empty.signed_out", std::nullopt}, true},
        // Signed out with the sample library's papers, a search that finds none says so.
        {"nested", std::nullopt, K::all, false, false, {"library.empty.search", "nested"}},
        {"nested", std::nullopt, K::all, true, false, {"library.empty.search", "nested"}, true},
        {"", std::nullopt, K::all, false, true, {"library.empty.scope", std::nullopt}},
        {"", std::nullopt, K::favorites, true, false, {"library.empty.scope", std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(P::emptyState(c.query, c.status, c.filter, c.signedIn, c.fixture, c.catalogIsEmpty), c.expected)
            << c.query;
}

// ---- row actions

std::vector<std::string> ids(const std::vector<LibraryRowActionEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.emplace_back(LibraryRowActions::rawValue(e.action));
    return out;
}

using Ids = std::vector<std::string>;

TEST(LibraryRowActions, SwipeAndMenuEntriesByWhereTheRowIs) {
    RowsWorld world;
    world.storeLocalPDF("F-local");
    const auto local = paper("D1", "F-local");
    const auto remote = paper("D2", "F-remote");
    const auto sample = document("sample-x", "F-sample");
    auto& s = *world.screen;

    EXPECT_TRUE(s.rowSwipeActions(sample).empty());
    EXPECT_EQ(ids(s.rowContextMenu(sample)), (Ids{"citeBibTeX", "citeKey"}));

    world.model().setCollectionFilter(LibraryCollectionFilter::Kind::trash);
    EXPECT_EQ(ids(s.rowSwipeActions(local)), (Ids{"restore", "removeLocalPDF"}));
    EXPECT_EQ(s.rowSwipeActions(local)[0].tint, "blue");
    EXPECT_EQ(ids(s.rowSwipeActions(remote)), Ids{"restore"});
    EXPECT_EQ(ids(s.rowContextMenu(local)), (Ids{"select", "divider", "restore", "removeLocalPDF"}));
    EXPECT_EQ(ids(s.rowContextMenu(remote)), (Ids{"select", "divider", "restore"}));

    world.model().setCollectionFilter(LibraryCollectionFilter::collection("Reading group"));
    EXPECT_EQ(ids(s.rowSwipeActions(remote)), (Ids{"moveToTrash", "removeFromCollection", "addToCollection"}));
    EXPECT_EQ(ids(s.rowContextMenu(local)),
              (Ids{"select", "divider", "addToCollection", "markRead", "citeBibTeX", "citeKey", "removeLocalPDF",
                   "removeFromCollection", "moveToTrash"}));

    world.model().setCollectionFilter(LibraryCollectionFilter::Kind::unread);
    EXPECT_EQ(ids(s.rowSwipeActions(remote)), (Ids{"moveToTrash", "addToCollection"}));
    world.saveState("D2", readState(4, 4, true));
    const auto menu = s.rowContextMenu(remote);
    ASSERT_GT(menu.size(), 3u);
    EXPECT_EQ(menu[3].titleKey, "library.org.mark_unread");
    EXPECT_EQ(menu[3].symbol, "envelope.badge");
    EXPECT_TRUE(menu.back().destructive);

    // Without a citation copier the menus leave the citation entries out.
    world.flows->citations = false;
    EXPECT_TRUE(s.rowContextMenu(sample).empty());
    EXPECT_EQ(ids(s.rowContextMenu(remote)), (Ids{"select", "divider", "addToCollection", "markUnread", "moveToTrash"}));
    world.flows->citations = true;

    world.model().setIsSyntheticFixture(true);
    EXPECT_FALSE(s.rowContextMenu(remote)[0].enabled);  // Select alone has a disabled rule

    s.beginSelecting();
    EXPECT_TRUE(s.rowSwipeActions(remote).empty());
    EXPECT_TRUE(s.rowContextMenu(remote).empty());
}

TEST(LibraryRowActions, ActionsSetThePendingValuesOrCallTheModel) {
    RowsWorld world;
    auto& s = *world.screen;
    const auto d = paper("D1", "F1");
    s.performRowAction(LibraryRowAction::moveToTrash, d);
    EXPECT_EQ(s.pendingTrashDoc()->id, "D1");
    s.performRowAction(LibraryRowAction::addToCollection, d);
    EXPECT_EQ(s.addToCollectionDoc()->id, "D1");
    s.performRowAction(LibraryRowAction::removeLocalPDF, d);
    EXPECT_EQ(s.pendingLocalPDFRemoval()->identity(), "single-D1");
    s.performRowAction(LibraryRowAction::markRead, d);
    EXPECT_EQ(ReadingStateStore::state("D1")->status(), LibraryReadingStatus::read);
    s.performRowAction(LibraryRowAction::citeBibTeX, d);
    s.performRowAction(LibraryRowAction::citeKey, d);
    EXPECT_EQ(world.flows->copied, (std::vector<std::string>{"D1:bibtex", "D1:key"}));
    s.performRowAction(LibraryRowAction::select, d);
    EXPECT_TRUE(s.isSelecting());
    EXPECT_EQ(world.model().selectedDocumentIDs(), std::set<std::string>{"D1"});
}

struct CardStore final : PaperCardStore {
    std::set<std::string> keys;
    std::set<std::string> storedKeys() const override { return keys; }
};

TEST(LibraryRowActions, PaperCardsNeedAZozuduKeyAndACardOrAGeneratorWithALocalPDF) {
    RowsWorld world;
    auto& s = *world.screen;
    auto cards = std::make_shared<CardStore>();
    PaperCardStore::setSharedForTesting(cards);

    EXPECT_EQ(s.paperCardKey(paper("D1", " F1\n")), "F1");
    EXPECT_FALSE(s.paperCardKey(paper("D1", "local-abc")));
    EXPECT_FALSE(s.paperCardKey(paper("local:D1", "F1")));
    EXPECT_FALSE(s.paperCardKey(document("sample-x", "F1")));

    EXPECT_FALSE(s.offersPaperCards(paper("D1", "F1")));  // no card, no generator
    cards->keys = {"F1"};
    EXPECT_TRUE(s.offersPaperCards(paper("D1", "F1")));
    EXPECT_FALSE(s.offersPaperCards(paper("D1", "local-F1")));

    world.storeLocalPDF("F2");
    EXPECT_FALSE(s.offersPaperCards(paper("D2", "F2")));  // a local PDF but no generator
    auto menu = ids(s.rowContextMenu(paper("D1", "F1")));
    EXPECT_NE(std::find(menu.begin(), menu.end(), "paperCards"), menu.end());

    s.performRowAction(LibraryRowAction::paperCards, paper("D1", "F1"));
    ASSERT_TRUE(s.paperCardPaper());
    EXPECT_EQ(s.paperCardPaper()->attachmentKey, "F1");
    EXPECT_FALSE(s.paperCardPaper()->fileId);  // its PDF is not on this device
}

TEST(LibraryRowActions, OtherPDFsOnceListedAndChoosingOneRecordsLogsAndOpens) {
    RowsWorld world;
    auto& s = *world.screen;
    std::vector<std::function<void()>> listings;
    PDFAttachmentLists::shared().setRunnerForTesting([&](std::function<void()> work) { listings.push_back(work); });
    auto provider = std::make_shared<FakeZozuduProvider>();
    provider->attachmentsAnswer["D1"] = {RemoteFile{.id = "F1", .fileName = "main.pdf"},
                                         RemoteFile{.id = "F2", .fileName = " ", .title = "Supplement"}};
    const auto d = paper("D1", "F1");

    EXPECT_FALSE(s.otherPDFAttachments(d));  // signed out
    EXPECT_TRUE(listings.empty());
    ZozuduSession::shared().setSignedIn(ZozuduStoredAccount{"u1", "reader"});
    ZozuduSession::shared().setProvider(provider);
    EXPECT_FALSE(s.otherPDFAttachments(d));  // listing now
    EXPECT_FALSE(s.otherPDFAttachments(d));  // asked once while in flight
    ASSERT_EQ(listings.size(), 1u);
    listings.front()();
    ASSERT_TRUE(s.otherPDFAttachments(d));
    auto menu = ids(s.rowContextMenu(d));
    EXPECT_NE(std::find(menu.begin(), menu.end(), "otherPDFs"), menu.end());
    EXPECT_FALSE(s.otherPDFAttachments(document("sample-D1", "F1")));

    auto items = s.otherPDFMenuItems(d);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "main.pdf");
    EXPECT_EQ(items[1].title, "Supplement");
    EXPECT_TRUE(items[0].isCurrent);  // no stored choice: the document's own file
    EXPECT_FALSE(items[1].isCurrent);

    s.choosePDFAttachment(items[1].file, d);
    EXPECT_EQ(world.flows->opened, std::vector<std::string>{"D1:pdf_switch"});
    EXPECT_NE(DiagnosticsLog::recentLines().back().find("[pdf-choice] row · paper=D1 → F2"), std::string::npos)
        << DiagnosticsLog::recentLines().back();
    items = s.otherPDFMenuItems(d);
    EXPECT_FALSE(items[0].isCurrent);
    EXPECT_TRUE(items[1].isCurrent);

    // A single attachment offers nothing.
    PDFAttachmentLists::shared().store("D3", std::nullopt, {RemoteFile{.id = "F3"}});
    EXPECT_FALSE(s.otherPDFAttachments(paper("D3", "F3")));
}

// ---- the picker

TEST(OpenDocumentPicker, FiltersByTitleAuthorOrTagOnceEachAndHandsOverTheTarget) {
    CatalogWorld world;
    auto a = document("A", "FA", "Attention Is All You Need");
    a.authors = {"Vaswani"};
    auto b = document("B", "FB", "Graph networks");
    b.tags = {"attention-survey"};
    auto c = document("C", std::nullopt, "Unrelated");
    c.authors = {"Attenborough"};
    const std::vector<RemoteDocument> all = {a, b, c};

    auto titles = [](const std::vector<RemoteDocument>& list) {
        std::vector<std::string> out;
        for (const auto& d : list) out.push_back(d.id);
        return out;
    };
    EXPECT_EQ(titles(filterDocuments(all, "  \n")), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(titles(filterDocuments(all, "ATTEN")), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(titles(filterDocuments(all, "survey")), std::vector<std::string>{"B"});  // a tag alone
    EXPECT_EQ(titles(filterDocuments(all, "zzz")), std::vector<std::string>{});

    LibraryModel model(LibraryModel::Dependencies{nullptr, [](const LibraryCatalogSnapshot&,
                                                              const std::optional<std::string>&) {}});
    model.setDocuments(all);
    std::vector<std::string> picks;
    OpenDocumentPickerModel picker(model, {"FA"}, OpenDocumentTarget::left,
                                   [&](const RemoteDocument& d, OpenDocumentTarget t) {
                                       picks.push_back(d.id + ":" + rawValue(t));
                                   });
    EXPECT_EQ(picker.target(), "left");
    EXPECT_TRUE(picker.data(picker.index(0), OpenDocumentPickerModel::AlreadyOpenRole).toBool());
    EXPECT_FALSE(picker.data(picker.index(2), OpenDocumentPickerModel::AlreadyOpenRole).toBool());
    picker.setTarget("right");
    picker.pick(0);  // already open, still picked
    picker.setQuery("graph");
    EXPECT_EQ(picker.rowCount(), 1);
    picker.pick(0);
    EXPECT_EQ(picks, (std::vector<std::string>{"A:right", "B:right"}));
    picker.sheetShown();
    EXPECT_EQ(picker.target(), "left");
    picker.setQuery("nothing like it");
    EXPECT_TRUE(picker.isEmpty());

    bool dismissed = false;
    QObject::connect(&picker, &OpenDocumentPickerModel::dismissRequested, [&] { dismissed = true; });
    picker.close();  // no close action: the sheet dismisses itself
    EXPECT_TRUE(dismissed);
}

}  // namespace
}  // namespace quillar::test

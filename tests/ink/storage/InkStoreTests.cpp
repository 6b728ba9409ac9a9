#include <cmath>
#include <limits>

#include "Platform/files/AppFolders.h"
#include "Platform/files/FileError.h"
#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/ink/storage/StrokeKeys.h"
#include "tests/ink/storage/InkStoreFixture.h"

namespace quillar::storefixture {
namespace {

using platform::FileError;
using platform::FileOperation;
using Variant = InkStore::Variant;

const std::string foreignBytes = "bplist00\x01\x02 a drawing of another program";

TEST_F(InkStoreTest, NamesPackagesAndFoldersPerVariant) {
    auto pdfStore = makeStore(Variant::pdf);
    auto reading = makeStore(Variant::reading);
    auto legacy = makeStore(Variant::readingLegacy2);
    const auto inkRoot = folders.root() / "data" / "Lexomir" / "ink";
    EXPECT_EQ(InkStore::rootDirectory(), inkRoot);

    EXPECT_EQ(pdfStore->packageURL("X", pdf), filesFolder / "F.lexomir-ink") << "the file id plays no part";
    EXPECT_EQ(reading->packageURL("X", pdf), filesFolder / "F.lexomir-ink-reading3");
    EXPECT_EQ(legacy->packageURL("X", pdf), filesFolder / "F.lexomir-ink-reading2");
    EXPECT_EQ(pdfStore->packageURL("ABC", std::nullopt), inkRoot / "ABC");
    EXPECT_EQ(reading->packageURL("ABC", std::nullopt), inkRoot / "ABC-reading3");
    EXPECT_EQ(legacy->legacyFolderURL("ABC"), inkRoot / "ABC-reading2");
    EXPECT_EQ(reading->trashDocumentId(filesFolder / "F.lexomir-ink-reading3" / "1.pkdrawing"), "F-reading3");
    EXPECT_EQ(pdfStore->trashDocumentId(filesFolder / "F.lexomir-ink" / "1.pkdrawing.previous"), "F");

    for (const char* unsafe : {"../x", "a/b", "..", "", "a b"}) {
        EXPECT_THROW(pdfStore->packageURL(unsafe, std::nullopt), InkStoreError) << unsafe;
        EXPECT_THROW(pdfStore->packageURL(unsafe, pdf), InkStoreError) << unsafe;
        EXPECT_THROW(pdfStore->legacyFolderURL(unsafe), InkStoreError) << unsafe;
        InkSidecar sidecar(unsafe, std::nullopt, clock->now());
        try {
            pdfStore->replaceSidecar(sidecar, std::nullopt);
            ADD_FAILURE() << unsafe;
        } catch (const InkStoreError& error) {
            EXPECT_EQ(error.code(), InkStoreError::Code::unsafeFileId);
        }
    }
    EXPECT_FALSE(fs::exists(InkStore::rootDirectory())) << "nothing was written for an unsafe id";

    struct FolderCase {
        const char* name;
        std::optional<std::string> pdf, reading, legacy;
    } folderCases[] = {
        {"ABC", "ABC", std::nullopt, std::nullopt},
        {"ABC-reading3", std::nullopt, "ABC", std::nullopt},
        {"ABC-reading2", std::nullopt, std::nullopt, "ABC"},
        {"-reading3", std::nullopt, std::nullopt, std::nullopt},
        {"ABC-reading", "ABC-reading", std::nullopt, std::nullopt},
    };
    for (const auto& c : folderCases) {
        EXPECT_EQ(pdfStore->fileIdForFolderName(c.name), c.pdf) << c.name;
        EXPECT_EQ(reading->fileIdForFolderName(c.name), c.reading) << c.name;
        EXPECT_EQ(legacy->fileIdForFolderName(c.name), c.legacy) << c.name;
    }

    const std::pair<const char*, std::optional<Variant>> keys[] = {
        {"local-F#reading3", Variant::reading}, {"D#reading2", Variant::readingLegacy2},
        {"D#reading", std::nullopt},           {"D", Variant::pdf},
        {"D#reading4", Variant::pdf},
    };
    for (const auto& [key, variant] : keys) EXPECT_EQ(InkStore::variantForBackupKey(key), variant) << key;
}

TEST_F(InkStoreTest, OneSharedStorePerVariant) {
    InkStore::resetSharedForTesting();
    EXPECT_EQ(InkStore::shared(Variant::pdf), InkStore::shared(Variant::pdf));
    EXPECT_NE(InkStore::shared(Variant::pdf), InkStore::shared(Variant::reading));
    EXPECT_EQ(InkStore::shared(Variant::readingLegacy2)->variant(), Variant::readingLegacy2);
    InkStore::resetSharedForTesting();
}

TEST_F(InkStoreTest, SavesPagesBesideThePDFAndReadsThemBack) {
    auto store = makeStore();
    EXPECT_EQ(store->load("F", pdf).pages.size(), 0u);
    EXPECT_FALSE(fs::exists(packageOf())) << "loading a paper without ink writes nothing";

    savePage(*store, 1, one);
    auto saved = savePage(*store, 5, two);
    EXPECT_TRUE(saved.pageKnown);
    EXPECT_EQ(namesIn(packageOf()), (std::vector<std::string>{"1.pkdrawing", "5.pkdrawing", "manifest.json",
                                                              "manifest.json.previous"}));
    EXPECT_EQ(read(packageOf() / "5.pkdrawing"), two.encode());
    ASSERT_EQ(saved.sidecar.history.size(), 2u);
    EXPECT_EQ(saved.sidecar.history[0].action, InkHistoryAction::drew);
    EXPECT_EQ(saved.sidecar.history[0].pageIndex, 5);
    EXPECT_EQ(saved.sidecar.history[0].actorLabel, DiagnosticsLog::deviceDescription());
    EXPECT_EQ(saved.sidecar.updatedAt, clock->now());

    auto fresh = makeStore();
    EXPECT_EQ(fresh->load("F", pdf), saved.sidecar);
    EXPECT_FALSE(fs::exists(folders.root() / "account" / "ink-snapshots")) << "the pdf variant takes no snapshot";
}

TEST_F(InkStoreTest, TheReadingVariantUsesItsOwnPackageAndSnapshotsItOnce) {
    auto store = makeStore(Variant::reading);
    savePage(*store, 1, one);
    savePage(*store, 2, two);
    EXPECT_TRUE(fs::exists(packageOf(Variant::reading) / "2.pkdrawing"));
    EXPECT_EQ(loggedLines("snapshot pre-v14 of F.lexomir-ink-reading3: 0 files"), 1);
    EXPECT_TRUE(fs::exists(folders.root() / "account" / "ink-snapshots" / "pre-v14" / "F-reading3" / "snapshot.json"));
}

TEST_F(InkStoreTest, KeepsOnePreviousGenerationAndTrashesTheOneBefore) {
    auto store = makeStore();
    savePage(*store, 3, one);
    savePage(*store, 3, two);
    savePage(*store, 3, three);
    EXPECT_EQ(read(packageOf() / "3.pkdrawing"), three.encode());
    EXPECT_EQ(read(packageOf() / "3.pkdrawing.previous"), two.encode());
    auto trashed = trashItems();
    ASSERT_EQ(trashed.size(), 2u) << "page 3's oldest bytes and the oldest manifest";
    auto page = std::find_if(trashed.begin(), trashed.end(),
                             [](const auto& item) { return item.url.extension() == ".previous" && item.url.filename().string().starts_with("3-"); });
    ASSERT_NE(page, trashed.end());
    EXPECT_EQ(page->documentId, "F");
    EXPECT_EQ(read(page->url), one.encode());
}

TEST_F(InkStoreTest, ReadsTheManifestsPreviousGenerationWhenItIsUnreadable) {
    auto store = makeStore();
    auto first = savePage(*store, 1, one).sidecar;
    savePage(*store, 2, two);
    platform::writeFileAtomically(packageOf() / "manifest.json", "{broken");

    auto recovered = makeStore()->load("F", pdf);
    EXPECT_EQ(recovered.pages, first.pages);
    EXPECT_EQ(loggedLines("[ink] recovered manifest for F.lexomir-ink from previous generation"), 1);
    EXPECT_EQ(read(packageOf() / "manifest.json"), "{broken") << "not written back";

    platform::writeFileAtomically(packageOf() / "manifest.json.previous", "[]");
    auto unreadable = makeStore();
    EXPECT_THROW(unreadable->load("F", pdf), RecordCodingError);
    EXPECT_EQ(loggedLines("[ink] ! manifest unreadable in F.lexomir-ink · "), 1);
    EXPECT_THROW(unreadable->load("F", pdf), RecordCodingError) << "no memory copy was made";
    EXPECT_EQ(read(packageOf() / "manifest.json"), "{broken");
}

TEST_F(InkStoreTest, ReadsOnlyThePagesWhoseFilesExistAndCanonicalFileNames) {
    auto store = makeStore();
    InkSidecar sidecar("F", std::nullopt, clock->now());
    for (const char* key : {"1", "2", "5", "007", "x"})
        sidecar.pages[key] = {at(1700000000), std::string("bytes ") + key};
    store->replaceSidecar(sidecar, pdf);
    EXPECT_EQ(namesIn(packageOf()), (std::vector<std::string>{"1.pkdrawing", "2.pkdrawing", "5.pkdrawing",
                                                              "7.pkdrawing", "manifest.json"}));
    EXPECT_EQ(read(packageOf() / "7.pkdrawing"), "bytes 007");
    fs::remove(packageOf() / "2.pkdrawing");

    auto loaded = makeStore()->load("F", pdf);
    std::vector<std::string> keys;
    for (const auto& [key, page] : loaded.pages) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"007", "1", "5"}));

    // Rewriting the whole package keeps the page file of "007" and no longer names page 2.
    sidecar.pages.erase("2");
    sidecar.pages["9"] = {at(1700000000), "bytes 9"};
    store->replaceSidecar(sidecar, pdf);
    EXPECT_EQ(read(packageOf() / "7.pkdrawing"), "bytes 007");
    auto again = makeStore()->load("F", pdf);
    EXPECT_TRUE(again.pages.contains("007"));
    EXPECT_FALSE(manifestOnDisk(packageOf()).pages.contains("2"));
}

TEST_F(InkStoreTest, AWholePackageWriteSetsAsidePagesTheSidecarLacks) {
    auto store = makeStore();
    savePage(*store, 4, one);
    savePage(*store, 6, two);
    InkSidecar without = store->load("F", pdf);
    without.pages.erase("4");
    store->replaceSidecar(without, pdf);
    EXPECT_FALSE(fs::exists(packageOf() / "4.pkdrawing"));
    EXPECT_EQ(read(packageOf() / "4.pkdrawing.previous"), one.encode());
    EXPECT_TRUE(fs::exists(packageOf() / "6.pkdrawing"));
}

TEST_F(InkStoreTest, MovesAnOlderSingleFileSidecarAside) {
    platform::writeFileAtomically(packageOf(), "older sidecar");
    fs::path aside = packageOf();
    aside += ".legacy-json";
    platform::writeFileAtomically(aside, "even older");

    auto store = makeStore();
    EXPECT_TRUE(store->load("F", pdf).pages.empty());
    EXPECT_EQ(read(aside), "older sidecar");
    EXPECT_FALSE(fs::exists(packageOf()));
    savePage(*store, 1, one);
    EXPECT_TRUE(fs::is_directory(packageOf()));
}

TEST_F(InkStoreTest, AbsorbsTheInkRootFolderIntoThePackageBesideThePDF) {
    // Page 1 was drawn while the paper's PDF was unknown; page 2 lies beside the PDF.
    makeStore()->savePage({.fileId = "F", .pdfURL = std::nullopt, .page = 1, .drawing = one});
    InkSidecar beside("F", std::nullopt, clock->now());
    beside.pages["2"] = {clock->now(), two.encode()};
    makeStore()->replaceSidecar(beside, pdf);
    const auto inkRootFolder = InkStore::rootDirectory() / "F";
    ASSERT_TRUE(fs::exists(inkRootFolder / "1.pkdrawing"));

    auto merged = makeStore()->load("F", pdf);
    EXPECT_TRUE(merged.pages.contains("1"));
    EXPECT_TRUE(merged.pages.contains("2"));
    EXPECT_EQ(read(packageOf() / "1.pkdrawing"), one.encode());
    EXPECT_FALSE(fs::exists(inkRootFolder));
    EXPECT_EQ(makeStore()->load("F", pdf).pages, merged.pages) << "nothing is left to absorb";

    // A folder without pages or tombstones stays where it is.
    auto other = makeStore();
    other->replaceSidecar(InkSidecar("G", std::nullopt, clock->now()), std::nullopt);
    makeStore()->load("G", filesFolder / "G.pdf");
    EXPECT_TRUE(fs::exists(InkStore::rootDirectory() / "G" / "manifest.json"));
}

TEST_F(InkStoreTest, AFailedManifestWritePutsPaidPagesBackAndTheNextWritePaysThem) {
    auto store = makeStore();
    auto first = savePage(*store, 2, one).sidecar;
    const std::string keyA = strokeKey(one.strokes()[0]);
    const std::string idA = first.strokeIDs.at("2").at(keyA);

    // Page 2's stroke keeps its id but moves; its page file cannot be written, so the page is owed.
    const Drawing moved = drawingOf({strokeAt(50)});
    files->failCall(FileOperation::write, 1, test::FaultyFileManager::named("2.pkdrawing"));
    auto change = save(2, moved);
    change.knownStrokeIDs = {{strokeKey(moved.strokes()[0]), idA}};
    clock->advance(std::chrono::seconds(1));
    EXPECT_THROW(store->savePage(change), FileError);
    EXPECT_EQ(store->owedPages(packageOf()), (std::set<std::int64_t>{2}));

    // The next save pays page 2, then the manifest cannot be written: the manifest on disk knows the stroke in its
    // earlier form, so the earlier bytes come back and the page is owed again.
    files->failCall(FileOperation::write, 1, test::FaultyFileManager::named("manifest.json"));
    EXPECT_THROW(savePage(*store, 3, three), FileError);
    EXPECT_EQ(read(packageOf() / "2.pkdrawing"), one.encode());
    EXPECT_EQ(store->owedPages(packageOf()), (std::set<std::int64_t>{2}));
    EXPECT_FALSE(manifestOnDisk(packageOf()).pages.contains("3"));

    files->clearFailures();
    savePage(*store, 4, three);
    EXPECT_EQ(read(packageOf() / "2.pkdrawing"), moved.encode());
    EXPECT_TRUE(store->owedPages(packageOf()).empty());
    auto reread = makeStore()->load("F", pdf);
    EXPECT_EQ(reread.pages.size(), 3u);
    EXPECT_EQ(reread.pages.at("2").drawingData, moved.encode());
}

TEST_F(InkStoreTest, AnOwedPageThatFailsAgainKeepsItsOldManifestEntry) {
    auto store = makeStore();
    auto first = savePage(*store, 2, one).sidecar;
    files->failEvery(FileOperation::write, "2.pkdrawing");
    EXPECT_THROW(savePage(*store, 2, two), FileError);

    try {
        savePage(*store, 3, three);
        ADD_FAILURE() << "the unwritten page is reported";
    } catch (const InkStoreError& error) {
        EXPECT_EQ(error.code(), InkStoreError::Code::pageFilesNotWritten);
    }
    auto manifest = manifestOnDisk(packageOf());
    EXPECT_TRUE(manifest.pages.contains("3")) << "the manifest was written";
    EXPECT_EQ(manifest.pages.at("2").updatedAt, first.pages.at("2").updatedAt);
    EXPECT_EQ(manifest.strokeIDs->at("2"), first.strokeIDs.at("2"));
    EXPECT_EQ(read(packageOf() / "2.pkdrawing"), one.encode());
    EXPECT_EQ(store->owedPages(packageOf()), (std::set<std::int64_t>{2}));
    EXPECT_EQ(loggedLines("[ink] ! page file not written in F.lexomir-ink · p2 · injected write failure"), 1);

    files->clearFailures();
    auto last = savePage(*store, 4, three).sidecar;
    EXPECT_EQ(read(packageOf() / "2.pkdrawing"), two.encode());
    EXPECT_EQ(manifestOnDisk(packageOf()).pages.at("2").updatedAt, last.pages.at("2").updatedAt);
}

TEST_F(InkStoreTest, CapsTheHistoryAtTwoHundredEntries) {
    auto store = makeStore();
    InkSidecar full("F", std::nullopt, clock->now());
    for (int i = 0; i < 200; ++i)
        full.history.push_back(InkHistoryEntry::make(at(1600000000 - i), InkHistoryAction::drew, i, "old"));
    store->replaceSidecar(full, pdf);
    auto saved = savePage(*store, 7, one).sidecar;
    ASSERT_EQ(saved.history.size(), 200u);
    EXPECT_EQ(saved.history.front().pageIndex, 7);
    EXPECT_EQ(saved.history.back().id, full.history[198].id);
}

TEST_F(InkStoreTest, OpeningAPaperAgainRewritesNothing) {
    // Times with a fraction of a second, which the package keeps only to the second.
    clock->advance(std::chrono::milliseconds(250));
    auto store = makeStore();
    auto opened = store->mergePackage("F", pdf);
    EXPECT_TRUE(fs::exists(packageOf() / "manifest.json")) << "a package that held nothing is written";
    EXPECT_EQ(opened, store->load("F", pdf));
    for (auto drawing : {one, two, three}) savePage(*store, 1, drawing);
    savePage(*store, 2, two);

    const auto names = namesIn(packageOf());
    const auto previous = read(packageOf() / "1.pkdrawing.previous");
    const auto trashed = trashItems().size();
    const int writes = files->calls(FileOperation::write);
    store->mergePackage("F", pdf);
    store->mergePackage("F", pdf);
    makeStore()->mergePackage("F", pdf);
    EXPECT_EQ(namesIn(packageOf()), names);
    EXPECT_EQ(read(packageOf() / "1.pkdrawing.previous"), previous);
    EXPECT_EQ(trashItems().size(), trashed);
    EXPECT_EQ(files->calls(FileOperation::write), writes);

    // A package that lacks what the memory copy holds is written.
    fs::remove_all(packageOf());
    savePage(*makeStore(), 9, one);
    auto merged = store->mergePackage("F", pdf);
    EXPECT_TRUE(merged.pages.contains("1"));
    EXPECT_TRUE(merged.pages.contains("9"));
    EXPECT_TRUE(manifestOnDisk(packageOf()).pages.contains("1"));
}

TEST_F(InkStoreTest, DeletingAPaperTrashesItsPagesAndLeavesEmptyInk) {
    auto store = makeStore();
    savePage(*store, 1, one);
    savePage(*store, 2, two);
    store->deletePackage("F", pdf);
    EXPECT_FALSE(fs::exists(packageOf()));
    EXPECT_EQ(trashItems().size(), 2u) << "the two page files";
    EXPECT_TRUE(store->load("F", pdf).pages.empty());
    savePage(*makeStore(), 5, one);
    EXPECT_TRUE(store->load("F", pdf).pages.empty()) << "the memory copy holds";
}

TEST_F(InkStoreTest, TimedSavesNeverMoveAPageForward) {
    auto store = makeStore();
    auto timed = [&](std::int64_t page, const Drawing& drawing, TimePoint time) {
        auto change = save(page, drawing);
        change.time = time;
        return store->savePage(change);
    };
    auto first = timed(1, one, at(1700000100));
    EXPECT_FALSE(first.pageKnown);
    EXPECT_EQ(first.sidecar.pages.at("1").updatedAt, at(1700000100));
    EXPECT_EQ(first.sidecar.sidecarAppliedAt.at("1"), at(1700000100));

    auto later = timed(1, two, at(1700000200));
    EXPECT_TRUE(later.pageKnown);
    EXPECT_EQ(later.sidecar.pages.at("1").updatedAt, at(1700000100));
    auto earlier = timed(1, three, at(1700000050));
    EXPECT_EQ(earlier.sidecar.pages.at("1").updatedAt, at(1700000050));

    auto erased = timed(1, Drawing(), at(1700000300));
    EXPECT_EQ(erased.sidecar.tombstones.at("1"), at(1700000300));
    EXPECT_EQ(erased.sidecar.history.front().action, InkHistoryAction::erased);
    EXPECT_EQ(erased.sidecar.history.front().at, clock->now()) << "the entry has the time of the change";
    EXPECT_FALSE(fs::exists(packageOf() / "1.pkdrawing"));
    EXPECT_EQ(read(packageOf() / "1.pkdrawing.previous"), three.encode());
}

TEST_F(InkStoreTest, ReadingAttributesWithNumbersJSONCannotHoldAreNotStored) {
    auto store = makeStore(Variant::reading);
    auto change = save(3, one);
    change.anchorWidth = std::numeric_limits<double>::quiet_NaN();
    change.readingSpace = ReadingInkSpace::textScaled;
    change.readingBasis = basis("written", at(1700000000));
    change.readingBasis->rowWidth = std::numeric_limits<double>::infinity();
    auto saved = store->savePage(change).sidecar;
    EXPECT_FALSE(saved.readingAnchorWidths.contains("3"));
    EXPECT_FALSE(saved.readingBases.contains("3"));
    EXPECT_EQ(saved.readingSpaces.at("3"), "text3");
    EXPECT_TRUE(manifestOnDisk(packageOf(Variant::reading)).pages.contains("3"));

    change.anchorWidth = 412.5;
    change.readingBasis->rowWidth = 400;
    saved = store->savePage(change).sidecar;
    EXPECT_EQ(saved.readingAnchorWidths.at("3"), 412.5);
    EXPECT_TRUE(saved.readingBases.contains("3"));
}

TEST_F(InkStoreTest, SmallChangesWriteTheManifestOnlyWhenSomethingChanged) {
    auto store = makeStore();
    auto saved = savePage(*store, 1, one).sidecar;
    const std::string liveID = saved.strokeIDs.at("1").begin()->second;
    const int writes = files->calls(FileOperation::write);

    store->mergeStrokeTombstones({{liveID, at(1800000000)}}, "F", pdf);
    EXPECT_EQ(store->storeReadingBases({}, "F", pdf), std::nullopt);
    EXPECT_TRUE(store->applyTableOffers({{1, InkSidecar::TableOffer{}}}, "F", pdf).empty());
    EXPECT_EQ(files->calls(FileOperation::write), writes);

    store->mergeStrokeTombstones({{"GONE", at(1700000500)}}, "F", pdf);
    EXPECT_EQ(manifestOnDisk(packageOf()).strokeTombstones->at("GONE"), at(1700000500));
    store->mergeStrokeTombstones({{"GONE", at(1700000400)}}, "F", pdf);
    EXPECT_EQ(store->load("F", pdf).strokeTombstones.at("GONE"), at(1700000500));
}

TEST_F(InkStoreTest, KeepsForeignInkBeforeItLeavesThePackage) {
    auto store = makeStore();
    InkSidecar foreign("F", std::nullopt, clock->now());
    foreign.pages["1"] = {at(1690000000), foreignBytes};
    store->replaceSidecar(foreign, pdf);
    savePage(*store, 1, one);
    savePage(*store, 1, two);
    savePage(*store, 1, three);

    const auto kept = platform::AppFolders::lexomirFolder() / "ink-foreign" / "F";
    auto names = namesIn(kept);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("1-") && names[0].ends_with(".pkdrawing")) << names[0];
    EXPECT_EQ(read(kept / names[0]), foreignBytes);
    EXPECT_EQ(loggedLines("[ink] kept foreign ink 1.pkdrawing.previous of F.lexomir-ink"), 1);
}

}  // namespace
}  // namespace quillar::storefixture

#include "Platform/files/FileError.h"
#include "Quillar/ink/storage/StrokeKeys.h"
#include "tests/ink/storage/InkStoreFixture.h"

namespace quillar::storefixture {
namespace {

using platform::FileError;
using platform::FileOperation;
using Repair = InkStore::PageRepair;

const Stroke strokeA = strokeAt(0), strokeB = strokeAt(100), strokeC = strokeAt(200), movedA = strokeAt(50);

// A sidecar whose page 4 holds `drawing` with the given stroke ids (stroke → id).
InkSidecar sidecarWith(const Drawing& drawing, std::vector<std::pair<Stroke, std::string>> ids = {}) {
    InkSidecar sidecar("F", std::nullopt, at(1700000000));
    sidecar.pages["4"] = {at(1700000000), drawing.encode()};
    for (const auto& [stroke, id] : ids) sidecar.strokeIDs["4"][strokeKey(stroke)] = id;
    return sidecar;
}

TEST_F(InkStoreTest, RepairsAPageAgainstTheManifestOnDisk) {
    auto store = makeStore();
    const std::string previous = drawingOf({strokeA, strokeB}).encode();
    const InkSidecar::StrokeIDMap diskIDs{{strokeKey(strokeA), "ID-A"}, {strokeKey(strokeB), "ID-B"}};
    InkSidecar tombstoned = sidecarWith(drawingOf({strokeC}));
    tombstoned.tombstones["4"] = at(1700000001);
    InkSidecar undecodable = sidecarWith(Drawing());
    undecodable.pages["4"].drawingData = "not a drawing";

    struct Case {
        const char* name;
        std::optional<std::string> previous;
        InkSidecar sidecar;
        std::optional<InkSidecar::StrokeIDMap> ids;
        Repair expected;
    } cases[] = {
        {"no previous bytes", std::nullopt, sidecarWith(drawingOf({strokeC})), diskIDs, Repair::notNeeded()},
        {"tombstoned page", previous, tombstoned, diskIDs, Repair::notNeeded()},
        {"no page in the sidecar", previous, InkSidecar("F", std::nullopt, at(1700000000)), diskIDs, Repair::notNeeded()},
        {"previous bytes no drawing", std::string("junk"), sidecarWith(drawingOf({strokeC})), diskIDs,
         Repair::restorePrevious()},
        {"sidecar bytes no drawing", previous, undecodable, diskIDs, Repair::restorePrevious()},
        {"no manifest, a key shared", previous, sidecarWith(drawingOf({strokeA, strokeC})), std::nullopt,
         Repair::notNeeded()},
        {"no manifest, no key shared", previous, sidecarWith(drawingOf({strokeC})), std::nullopt,
         Repair::restorePrevious()},
        {"no manifest, empty previous drawing", Drawing().encode(), sidecarWith(drawingOf({strokeC})), std::nullopt,
         Repair::notNeeded()},
        {"ids, nothing kept its id", previous, sidecarWith(drawingOf({strokeC}), {{strokeC, "ID-C"}}), diskIDs,
         Repair::notNeeded()},
        {"ids, a stroke moved keeping its id", previous,
         sidecarWith(drawingOf({movedA, strokeC}), {{movedA, "ID-A"}, {strokeC, "ID-C"}}), diskIDs,
         Repair::replace(drawingOf({strokeA, strokeC}).encode())},
        {"ids, the earlier strokes exactly", previous,
         sidecarWith(drawingOf({movedA, strokeB}), {{movedA, "ID-A"}, {strokeB, "ID-B"}}), diskIDs,
         Repair::restorePrevious()},
    };
    for (const auto& c : cases) EXPECT_EQ(store->repairedPageData(c.previous, c.sidecar, 4, c.ids), c.expected) << c.name;
}

TEST_F(InkStoreTest, PutsSinglePageFiles) {
    auto store = makeStore();
    const fs::path package = packageOf();
    fs::create_directories(package);
    const fs::path page = package / "4.pkdrawing";
    const std::string current = drawingOf({strokeA}).encode(), earlier = drawingOf({strokeB}).encode(),
                      newer = drawingOf({strokeC}).encode(), other = drawingOf({movedA}).encode();
    platform::writeFileAtomically(page, current);

    int writes = files->calls(FileOperation::write);
    EXPECT_TRUE(store->putPageFile(4, package, current));
    EXPECT_EQ(files->calls(FileOperation::write), writes) << "equal bytes are not written";

    platform::writeFileAtomically(package / "4.pkdrawing.previous", earlier);
    writes = files->calls(FileOperation::write);
    EXPECT_TRUE(store->putPageFile(4, package, earlier));
    EXPECT_EQ(read(page), earlier);
    EXPECT_FALSE(fs::exists(package / "4.pkdrawing.previous")) << "renamed back, not copied";
    EXPECT_EQ(files->calls(FileOperation::write), writes);

    EXPECT_TRUE(store->putPageFile(4, package, newer));
    EXPECT_EQ(read(page), newer);

    files->failCall(FileOperation::write, 1, test::FaultyFileManager::named("4.pkdrawing"));
    EXPECT_FALSE(store->putPageFile(4, package, other));
    EXPECT_EQ(read(page), newer);

    EXPECT_TRUE(store->putPageFile(9, package, std::nullopt)) << "no file, none wanted";
    EXPECT_TRUE(store->putPageFile(4, package, std::nullopt));
    EXPECT_FALSE(fs::exists(page));
    auto trashed = trashItems();
    ASSERT_EQ(trashed.size(), 1u);
    EXPECT_EQ(trashed[0].documentId, "F");
    EXPECT_EQ(read(trashed[0].url), newer);
}

TEST_F(InkStoreTest, SettlesPagesByWhetherTheyAreOwed) {
    auto store = makeStore();
    const fs::path package = packageOf();
    auto first = savePage(*store, 4, drawingOf({strokeA, strokeB})).sidecar;

    // Not owed: the given bytes go back unchanged.
    EXPECT_TRUE(store->settlePageFile(4, first, package, std::string("given")));
    EXPECT_EQ(read(package / "4.pkdrawing"), "given");
    store->putPageFile(4, package, drawingOf({strokeA, strokeB}).encode());

    // Owed, with strokes the manifest on disk does not know: the sidecar's bytes are written and the page paid.
    files->failCall(FileOperation::write, 1, test::FaultyFileManager::named("4.pkdrawing"));
    EXPECT_THROW(savePage(*store, 4, drawingOf({strokeC})), FileError);
    ASSERT_EQ(store->owedPages(package), (std::set<std::int64_t>{4}));
    const auto owedSidecar = store->load("F", pdf);
    const auto before = drawingOf({strokeA, strokeB}).encode();
    EXPECT_TRUE(store->settlePageFile(4, owedSidecar, package, before));
    EXPECT_EQ(read(package / "4.pkdrawing"), drawingOf({strokeC}).encode());
    EXPECT_TRUE(store->owedPages(package).empty());

    // Owed, with a stroke that kept its id but moved: the earlier form comes back and the page stays owed.
    store->putPageFile(4, package, before);
    auto change = save(4, drawingOf({movedA, strokeB}));
    change.knownStrokeIDs = {{strokeKey(movedA), first.strokeIDs.at("4").at(strokeKey(strokeA))}};
    files->failCall(FileOperation::write, 1, test::FaultyFileManager::named("4.pkdrawing"));
    EXPECT_THROW(store->savePage(change), FileError);
    EXPECT_TRUE(store->settlePageFile(4, store->load("F", pdf), package, before));
    EXPECT_EQ(read(package / "4.pkdrawing"), before);
    EXPECT_EQ(store->owedPages(package), (std::set<std::int64_t>{4}));
}

}  // namespace
}  // namespace quillar::storefixture

// Counts beside collections and statuses, the tag list, the sort orders offered, the collection tree, and the PDF
// availability facts.
#include <gtest/gtest.h>

#include "Quillar/library/catalog/list/LibraryFacets.h"
#include "Quillar/library/transfers/PDFAvailability.h"
#include "Quillar/zozudu/ZozuduFileFacts.h"
#include "tests/library/catalog/CatalogTestSupport.h"
#include "tests/library/catalog/LibraryListTestSupport.h"

namespace quillar::test {
namespace {

using Kind = LibraryCollectionFilter::Kind;

TEST(LibraryFacets, CollectionAndFixedViewCounts) {
    ListFixture fixture;
    EXPECT_EQ(LibraryFacets::filterCount(fixture.state, LibraryCollectionFilter::collection("c1")), 2)
        << "a member that is no longer in the catalogue does not count";
    EXPECT_EQ(LibraryFacets::filterCount(fixture.state, LibraryCollectionFilter::collection("nothing")), 0);
    EXPECT_EQ(LibraryFacets::filterCount(fixture.state, Kind::all), 0) << "no smart-view count has arrived yet";
    fixture.state.smartViewCountsCache = {{Kind::all, 15}};
    EXPECT_EQ(LibraryFacets::filterCount(fixture.state, Kind::all), 15);
}

TEST(LibraryFacets, StatusCountsCoverTheCollectionOrTheWholeCatalogue) {
    ListFixture fixture;
    using S = LibraryReadingStatus;
    fixture.state.searchQuery = "graph";  // never narrows the counts
    fixture.state.selectedTags = {"ml"};
    const std::map<S, int> whole{{S::unread, 12}, {S::inProgress, 2}, {S::read, 1}};
    EXPECT_EQ(LibraryFacets::readingStatusCounts(fixture.state, fixture.sources()), whole);
    fixture.state.collectionFilter = LibraryCollectionFilter::collection("c1");
    const std::map<S, int> collection{{S::unread, 2}};
    EXPECT_EQ(LibraryFacets::readingStatusCounts(fixture.state, fixture.sources()), collection);
}

TEST(LibraryFacets, TagFrequenciesCountATagOncePerDocumentAndOrderTiesIgnoringCase) {
    ListFixture fixture;
    const std::vector<std::pair<std::string, int>> expected{
        {"ml", 3}, {"cooking", 1}, {"Crème", 1}, {"Reading", 1}, {"reading", 1}};
    EXPECT_EQ(LibraryFacets::tagFrequencies(fixture.state, fixture.sources()), expected);
}

TEST(LibraryFacets, CitationsAreOfferedWhileAnyCountOrTheCurrentOrderNeedsThem) {
    ListFixture fixture;
    EXPECT_EQ(LibraryFacets::availableSortOrders(fixture.state).size(), 5u);
    for (auto& d : fixture.state.documents) d.citationCount.reset();
    fixture.state.invalidateDocumentMemos();
    EXPECT_EQ(LibraryFacets::availableSortOrders(fixture.state).size(), 4u);
    fixture.state.sortOrder = LibrarySortOrder::citationsMost;
    EXPECT_EQ(LibraryFacets::availableSortOrders(fixture.state).back(), LibrarySortOrder::citationsMost);
}

std::string treeText(const LibraryCatalogState& state) {
    std::string out;
    for (const auto& entry : LibraryFacets::collectionTree(state, "en"))
        out += entry.collection.id + ":" + std::to_string(entry.depth) + " ";
    return out;
}

TEST(LibraryFacets, TheCollectionTreeListsEachReachableCollectionOnce) {
    LibraryCatalogState state;
    auto collection = [](std::string id, std::string name, std::optional<std::string> parent) {
        return RemoteCollection{std::move(id), std::move(name), std::move(parent), std::nullopt};
    };
    state.collections = {collection("r2", "beta", std::nullopt), collection("r1", "Alpha", ""),
                         collection("k2", "z child", "r1"),       collection("k1", "a child", "r1"),
                         collection("g1", "grandchild", "k1"),    collection("x1", "cycle one", "x2"),
                         collection("x2", "cycle two", "x1"),     collection("r2", "beta again", std::nullopt)};
    EXPECT_EQ(treeText(state), "r1:0 k1:1 g1:2 k2:1 r2:0 ");
    const auto members = [&] {
        state.documents = {document("d1", "F1"), document("d2", std::nullopt)};
        state.documentIDsByCollection = {{"r1", {"d2"}}, {"g1", {"d1"}}, {"r2", {"d3"}}};
        return LibraryFacets::collectionSubtreeMembers(state, "r1");
    }();
    EXPECT_EQ(members.documentIDs, (std::set<std::string>{"d1", "d2"}));
    EXPECT_EQ(members.fileIDs, (std::set<std::string>{"F1"}));
}

TEST(LibraryFacets, ACollectionChainOfAHundredThousandIsWalkedWithoutRecursion) {
    LibraryCatalogState state;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        state.collections.push_back(RemoteCollection{
            "c" + std::to_string(i), "n", i ? std::optional<std::string>("c" + std::to_string(i - 1)) : std::nullopt,
            std::nullopt});
    const auto tree = LibraryFacets::collectionTree(state, "en");
    ASSERT_EQ(tree.size(), static_cast<std::size_t>(depth));
    EXPECT_EQ(tree.back().depth, depth - 1);
    EXPECT_EQ(tree.back().collection.id, "c99999");
    EXPECT_EQ(LibraryFacets::collectionSubtreeMembers(state, "c0").documentIDs.size(), 0u);
}

const std::string md5 = "0123456789ABCDEF0123456789abcdef";

TEST(PDFAvailability, WhichPDFsCanBeFetchedNow) {
    auto doc = [](std::string id, std::optional<std::string> hash, std::optional<std::string> mode = std::nullopt,
                  std::optional<bool> inZFS = std::nullopt, std::optional<std::string> group = std::nullopt) {
        RemoteDocument d;
        d.id = std::move(id);
        d.fileID = "F-" + d.id;
        d.filehash = std::move(hash);
        d.fileLinkMode = std::move(mode);
        d.fileInZFS = inZFS;
        d.groupID = std::move(group);
        return d;
    };
    RemoteDocument noFile = doc("nofile", md5);
    noFile.fileID.reset();
    PDFAvailability::PrefetchContext bare{{"F-stored"}, false, {{"F-found", {}}}, false};
    PDFAvailability::PrefetchContext ready = bare;
    ready.webDAVReady = true;
    PDFAvailability::PrefetchContext withFolder = bare;
    withFolder.linkedFolderChosen = true;
    const struct {
        RemoteDocument document;
        const PDFAvailability::PrefetchContext& context;
        bool expected;
        const char* why;
    } cases[] = {
        {doc("plain", " " + md5 + "\n"), bare, true, "a trimmed hash of 32 hex digits"},
        {noFile, bare, false, "no file"},
        {doc("sample-demo-1", md5), bare, false, "a sample paper"},
        {doc("stored", md5), bare, false, "already stored"},
        {doc("short", "0123"), bare, false, "a hash that is not 32 hex digits"},
        {doc("nohash", std::nullopt), bare, false, "no hash"},
        {doc("found", std::nullopt, "Linked_File"), bare, true, "linked, located by hand, no hash needed"},
        {doc("lost", std::nullopt, "linked_file"), bare, false, "linked, no base folder, not located"},
        {doc("lost", std::nullopt, "linked_file"), withFolder, true, "linked under a chosen base folder"},
        {doc("dav", md5, "imported_file", false), bare, false, "personal, on WebDAV, WebDAV not set up"},
        {doc("dav", md5, "imported_file", false), ready, true, "personal, on WebDAV, WebDAV ready"},
        {doc("zfs", md5, "imported_file", std::nullopt), bare, true, "storage unknown needs no WebDAV"},
        {doc("grp", md5, "imported_file", false, "G1"), bare, true, "a group file never needs WebDAV"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PDFAvailability::isPrefetchable(c.document, c.context), c.expected) << c.why;
}

TEST(PDFAvailability, CountsSelectionAndWebDAVFacts) {
    ListFixture fixture;
    for (auto& d : fixture.state.documents) d.filehash = md5;
    fixture.state.documents[0].fileInZFS = false;  // a: personal, on WebDAV only
    fixture.state.documents[1].fileInZFS = true;
    // Fifteen papers with hashes, four stored; a needs WebDAV, which is not set up.
    EXPECT_EQ(PDFAvailability::prefetchableCount(fixture.state, fixture.sources(), false), 10);
    fixture.state.clearDerivedMemos();
    EXPECT_EQ(PDFAvailability::prefetchableCount(fixture.state, fixture.sources(), true), 11);
    fixture.state.collectionFilter = Kind::trash;
    for (auto& d : fixture.state.trashedDocuments) d.fileID = "F-" + d.id, d.filehash = md5;
    EXPECT_EQ(PDFAvailability::prefetchableCount(fixture.state, fixture.sources(), true), 0);

    const auto context = PDFAvailability::prefetchContext(fixture.sources(), true);
    const std::vector<RemoteDocument> selected{fixture.state.documents[1], fixture.state.documents[4]};  // b stored, e
    EXPECT_EQ(PDFAvailability::selectionDownloadSummary(selected, context), std::make_pair(1, true));
    EXPECT_EQ(PDFAvailability::downloadableSelection(selected, context).size(), 1u);

    EXPECT_EQ(PDFAvailability::webDAVOnlyFacts(fixture.state), (WebDAVLibraryNotice::Facts{1, 15}));
    fixture.state.scope = LibraryScope::group("G1");
    EXPECT_EQ(PDFAvailability::webDAVOnlyFacts(fixture.state), (WebDAVLibraryNotice::Facts{0, 0}));
}

TEST(ZozuduFileFacts, HashesAndStoredPersonalFiles) {
    EXPECT_EQ(normalizedMD5Hex(" " + md5 + " "), std::optional<std::string>("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(normalizedMD5Hex(md5 + "0"));
    EXPECT_FALSE(normalizedMD5Hex("g123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(normalizedMD5Hex(std::nullopt));
    RemoteDocument d = document("x", "F");
    d.groupID = "  ";
    EXPECT_TRUE(isStoredPersonalFile(d)) << "a blank group is the personal library";
    d.fileLinkMode = "LINKED_FILE";
    EXPECT_FALSE(isStoredPersonalFile(d));
}

}  // namespace
}  // namespace quillar::test

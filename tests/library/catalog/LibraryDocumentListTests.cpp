// The visible document list: filters, tags, status, search and the sort orders over a fifteen-paper fixture; the
// locale's part in sorting; and the fast search agreeing with the plain string search.
#include <gtest/gtest.h>

#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/library/catalog/list/LibraryDocumentList.h"
#include "Quillar/library/catalog/list/LibraryFacets.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/catalog/list/LibrarySearchMatcher.h"
#include "tests/library/catalog/LibraryListTestSupport.h"

namespace quillar::test {
namespace {

using Kind = LibraryCollectionFilter::Kind;
using Status = LibraryReadingStatus;
using Order = LibrarySortOrder;

std::string visible(ListFixture& fixture) {
    fixture.state.clearDerivedMemos();
    return joined(idsOf(*LibraryDocumentList::visibleDocuments(fixture.state, fixture.sources())));
}

TEST(LibraryDocumentList, FiltersTagsStatusSearchAndOrders) {
    const struct {
        LibraryCollectionFilter filter;
        std::set<std::string> tags;
        std::optional<Status> status;
        std::string query;
        Order order;
        std::string expected;
    } cases[] = {
        {Kind::all, {}, {}, "   ", Order::title, "begahijklmnfcod"},
        {Kind::all, {}, {}, " etude \n", Order::title, "a"},
        {Kind::all, {}, {}, "CRÈME", Order::title, "b"},
        {Kind::all, {}, {}, "CAFÉ", Order::title, "g"},
        {Kind::all, {}, {}, "smith", Order::title, "a"},
        {Kind::all, {}, {}, "cook", Order::title, "b"},
        {Kind::all, {}, {}, "19", Order::title, "ad"},                  // 2019 and 1999 by their years
        {Kind::all, {}, {}, "20", Order::title, "begahijklmnfo"},       // no year, no match on it
        {Kind::all, {"ml", "cooking"}, {}, "", Order::title, "beac"},   // either tag; c by its read status
        {Kind::all, {"reading"}, {}, "", Order::title, "g"},            // tags compare case-sensitively
        {Kind::all, {}, Status::unread, "", Order::title, "begaklmnfcod"},
        {Kind::all, {}, Status::read, "", Order::title, "j"},
        {Kind::unread, {}, {}, "", Order::title, "bkd"},                // unread and stored on this device
        {Kind::recentlyAdded, {}, {}, "", Order::title, "eba"},         // 14 days ago exactly is in
        {Kind::recentlyRead, {}, {}, "", Order::title, "jih"},
        {Kind::inProgress, {}, {}, "", Order::yearNewest, "ih"},
        {Kind::favorites, {}, {}, "", Order::title, "jk"},
        {Kind::myPublications, {}, {}, "", Order::title, "kd"},
        {Kind::unsorted, {}, {}, "", Order::title, "ghijklmnfcod"},
        {Kind::unsorted, {"reading"}, {}, "cafe", Order::title, "g"},
        {LibraryCollectionFilter::collection("c1"), {}, {}, "", Order::title, "ba"},
        {LibraryCollectionFilter::collection("c1"), {}, {}, "", Order::citationsMost, "ab"},
        {LibraryCollectionFilter::collection("c1"), {}, {}, "PIE", Order::title, "b"},
        {LibraryCollectionFilter::collection("none"), {}, {}, "", Order::title, ""},
        {Kind::trash, {}, {}, "", Order::title, "t2t1"},
        {Kind::duplicates, {}, {}, "", Order::title, "mnfo"},
        {Kind::duplicates, {}, {}, "", Order::yearNewest, "ofnm"},
        {Kind::all, {}, {}, "", Order::citationsMost, "heabgijklmnfcod"},  // 0 above missing; ties by title
        {Kind::all, {}, {}, "", Order::yearNewest, "eajlgoikfnhmbdc"},
        {Kind::all, {}, {}, "", Order::addedNewest, "ebadfghijklmnoc"},
        {Kind::all, {}, {}, "", Order::modifiedNewest, "adbcefghijklmno"},
    };
    ListFixture fixture;
    for (const auto& c : cases) {
        fixture.state.collectionFilter = c.filter;
        fixture.state.selectedTags = c.tags;
        fixture.state.readingStatusFilter = c.status;
        fixture.state.searchQuery = c.query;
        fixture.state.sortOrder = c.order;
        EXPECT_EQ(visible(fixture), c.expected)
            << c.filter.id() << " query '" << c.query << "' order " << rawValue(c.order);
    }
}

TEST(LibraryDocumentList, TheUnfilteredListIsTheSharedSortedCatalogue) {
    ListFixture fixture;
    fixture.state.searchQuery = "  ";
    const auto sorted = LibraryDocumentList::sortedCatalog(fixture.state, fixture.sources());
    EXPECT_EQ(LibraryDocumentList::visibleDocuments(fixture.state, fixture.sources()), sorted)
        << "the same list is handed out, not a copy";
    EXPECT_EQ(LibraryDocumentList::filteredDocuments(fixture.state, fixture.sources()), sorted);
}

TEST(LibraryDocumentList, AChangeOfLocaleResortsAnUnchangedCatalogue) {
    ListFixture fixture;
    fixture.locale = "de";
    EXPECT_EQ(joined(idsOf(*LibraryDocumentList::sortedCatalog(fixture.state, fixture.sources()))), "begahijklmnfcod");
    fixture.locale = "sv";  // Ö sorts after Z
    EXPECT_EQ(joined(idsOf(*LibraryDocumentList::sortedCatalog(fixture.state, fixture.sources()))), "begahijklmnfodc");
}

TEST(LibraryDocumentList, SmartViewCountsAreTheLengthsOfTheViews) {
    ListFixture fixture;
    std::set<std::string> inCollections;
    for (const auto& [id, members] : fixture.state.documentIDsByCollection)
        inCollections.insert(members.begin(), members.end());
    const auto counts = LibraryFacets::smartViewCounts(
        fixture.state.documents, static_cast<int>(fixture.state.trashedDocuments.size()), inCollections, 4,
        fixture.storedFileIds, *fixture.states, LibraryDocumentList::recentlyAddedCutoff(listNow));
    for (const auto& view : LibraryCollectionFilter::fixedViews()) {
        const auto documents = LibraryDocumentList::documentsMatchingFilter(fixture.state, view, fixture.sources());
        EXPECT_EQ(counts.at(view), static_cast<int>(documents.size())) << view.id();
    }
}

// The fast search (collation weights, then string search) against the string search alone.
void expectSameAnswers(std::vector<RemoteDocument> documents, const std::string& locale,
                       const std::vector<std::string>& queries) {
    ListFixture fixture;
    fixture.state.documents = std::move(documents);
    fixture.state.invalidateDocumentMemos();
    fixture.state.duplicateGroupsCache.clear();
    fixture.locale = locale;
    for (const auto& query : queries) {
        fixture.state.searchQuery = query;
        std::vector<std::string> plain;
        for (const auto& d : *LibraryDocumentList::sortedCatalog(fixture.state, fixture.sources()))
            if (LibraryDocumentList::matchesSearch(d, query, locale)) plain.push_back(d.id);
        EXPECT_EQ(visible(fixture), joined(plain)) << locale << " '" << query << "'";
    }
}

RemoteDocument titled(std::string id, std::string title) { return ListFixture::document(std::move(id), std::move(title)); }

TEST(LibraryDocumentList, TheFastSearchAgreesWithTheStringSearch) {
    ListFixture fixture;
    expectSameAnswers(fixture.state.documents, "en",
                      {"e", "É", "graphs", "ÖL", "ol", "ml", "crème", "creme", "Smith", "19", "zq", "-", "é"});
    const std::vector<RemoteDocument> accents = {titled("1", "Résumé writing"), titled("2", "resume"),
                                                 titled("3", "RÉSUMÉ"), titled("4", "naïve Bayes"),
                                                 titled("5", "e\u0301tude (decomposed)"), titled("6", "Straße")};
    expectSameAnswers(accents, "en", {"résumé", "RESUME", "naive", "NAÏVE", "étude", "etude", "strasse", "straße"});
    const std::vector<RemoteDocument> turkish = {titled("1", "İstanbul"), titled("2", "istanbul"),
                                                 titled("3", "ıstanbul"), titled("4", "Istanbul")};
    expectSameAnswers(turkish, "tr", {"i", "ı", "İ", "I", "istanbul", "ISTANBUL"});
    const std::vector<RemoteDocument> danish = {titled("1", "Aarhus"), titled("2", "Århus"), titled("3", "aa"),
                                                titled("4", "å"), titled("5", "Bazaar")};
    expectSameAnswers(danish, "da", {"aa", "å", "Å", "a", "AA", "ar"});
}

TEST(LibraryDocumentList, EachFieldIsSearchedOnItsOwn) {
    RemoteDocument spread = titled("1", "alpha beta");
    spread.authors = {"Gamma Delta", "Épsilon"};
    spread.tags = {"zeta", "Eta"};
    spread.keywords = {"theta"};
    // Text that runs from one field into the next is no match; each field's own text is.
    expectSameAnswers({spread, titled("2", "betagamma")}, "en",
                      {"betagamma", "deltaepsilon", "zetaeta", "etatheta", "ta", "eta", "epsilon", "delta e", "a b"});
}

TEST(LibraryDocumentList, PlainFieldsAndTrickyOnesAgreeWithTheStringSearch) {
    // Ligatures and letters that collate as two, combining marks, scripts whose characters join into graphemes,
    // ignorable characters, emoji, digraphs: only fields without any of these skip the string search.
    std::vector<RemoteDocument> tricky;
    const std::vector<std::string> titles = {
        "ﬁnal ﬁgures", "Æsop fables", "Straße", "Œuvre", "한국어 연구", "ภาษาไทย", "हिन्दी भाषा", "👍🏽 thumbs",
        "e\u0301te", "x\u00ADy", "ǅungla", "İzmir", "Ærø", "10–20 mg", "C++ & C#", "数据 分析", "plain title",
        "Aarhus aa", "ch chata", "ﬀ", "ｆｕｌｌ"};
    for (std::size_t i = 0; i < titles.size(); ++i) tricky.push_back(titled(std::to_string(i), titles[i]));
    const std::vector<std::string> queries = {
        "fi", "final", "ﬁ", "ae", "æsop", "ss", "ß", "oe", "œ", "한", "국어", "ㄱ", "ไทย", "ไ", "हि", "ि", "👍", "🏽",
        "ete", "é", "xy", "dz", "dž", "ǆ", "izmir", "i̇z", "aero", "ærø", "0–2", "0-2", "c++", "c#", "数据", "据 分",
        "plain", "ain t", "å", "aa", "a", "c", "h", "ch", "ff", "f", "full", "ｆ"};
    for (const char* locale : {"en", "da", "tr", "de", "ko", "th", "cs"}) expectSameAnswers(tricky, locale, queries);

    // Random texts over such characters, searched for pieces of themselves and for strangers.
    const std::vector<std::string> alphabet = {"a", "b", "e", "i", "s", "è", "č", "å", "ø", "ǆ", "c", "h", "æ", "ß", "é", "e\u0301", "ﬁ", "f",
                                               "İ", "ı", "ö", "o\u0308", " ", "-", "\u00AD", "한", "ไ", "ท", "ch",
                                               "aa", "A", "S", "🏽"};
    std::uint64_t seed = 7;
    auto next = [&](std::size_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return std::size_t((seed >> 33) % n);
    };
    std::vector<RemoteDocument> random;
    std::vector<std::string> pieces;
    for (int d = 0; d < 120; ++d) {
        std::string title;
        const std::size_t length = 3 + next(10);
        for (std::size_t c = 0; c < length; ++c) title += alphabet[next(alphabet.size())];
        random.push_back(titled("r" + std::to_string(d), title));
        std::string piece;
        for (std::size_t c = 0; c < 1 + next(3); ++c) piece += alphabet[next(alphabet.size())];
        piece = trimmingWhitespaceAndNewlines(piece);  // as the list trims what is typed
        if (!piece.empty()) pieces.push_back(piece);
    }
    for (const char* locale : {"en", "da", "tr", "cs", "th"}) expectSameAnswers(random, locale, pieces);
}

TEST(LibraryDocumentList, ACatalogueWithARepeatedIdIsStillSearchedRightly) {
    expectSameAnswers({titled("x", "alpha"), titled("x", "beta"), titled("y", "gamma")}, "en", {"beta", "alp"});
}

}  // namespace
}  // namespace quillar::test

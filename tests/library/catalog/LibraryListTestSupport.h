#pragma once
// A small catalogue of fifteen papers with reading states and stored PDFs, and fake local sources over it.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Quillar/library/catalog/persistence/LibraryCatalogState.h"
#include "Quillar/library/catalog/sync/LibraryLocalSources.h"

namespace quillar::test {

inline const TimePoint listNow = TimePoint(std::chrono::seconds(1760000000));
inline constexpr auto oneDay = std::chrono::hours(24);

struct ListFixture {
    LibraryCatalogState state;
    std::shared_ptr<LibraryLocalSources::States> states = std::make_shared<LibraryLocalSources::States>();
    std::set<std::string> storedFileIds;
    LinkedFilesSettings linked;
    std::string locale = "en";

    LibraryLocalSources sources() {
        return LibraryLocalSources{[this] { return std::shared_ptr<const LibraryLocalSources::States>(states); },
                                   [this] { return storedFileIds; }, [this] { return linked; },
                                   [] { return listNow; }, [this] { return locale; }};
    }

    ListFixture() {
        auto doc = [&](std::string id, std::string title, std::vector<std::string> authors, std::optional<int> year) {
            RemoteDocument d;
            d.id = id;
            d.title = std::move(title);
            d.authors = std::move(authors);
            if (year) d.year = *year;
            d.fileID = "F-" + id;
            state.documents.push_back(d);
            return &state.documents.back();
        };
        state.documents.reserve(15);
        auto* a = doc("a", "Étude of graphs", {"Ada Smith"}, 2019);
        auto* b = doc("b", "apple pie methods", {"Bo Chen"}, 2001);
        auto* c = doc("c", "Öl and water", {"Cy Öztürk"}, std::nullopt);
        auto* d = doc("d", "Zebra crossings", {"Di Ng"}, 1999);
        auto* e = doc("e", "banana splits", {"Eve Brown"}, 2020);
        auto* f = doc("f", "Oak trees", {"Fay Lee"}, 2010);
        auto* g = doc("g", "cafe culture", {"Gus Müller"}, 2015);
        auto* h = doc("h", "Hidden Markov models", {"Hal Kim"}, 2005);
        auto* i = doc("i", "Island biogeography", {"Ivy Ross"}, 2012);
        auto* j = doc("j", "Jazz harmony", {"Jo Park"}, 2018);
        auto* k = doc("k", "Kernel methods", {"Kai Wu"}, 2011);
        auto* l = doc("l", "Lattice codes", {"Lu Fox"}, 2016);
        auto* m = doc("m", "Monte Carlo", {"Mo Diaz"}, 2003);
        auto* n = doc("n", "Network flows", {"Ned Ito"}, 2008);
        auto* o = doc("o", "Optimal transport", {"Oli Sato"}, 2014);
        // Tags, keywords and read-status texts.
        a->tags = {"ml", "Reading"};
        b->tags = {"cooking"};
        b->keywords = {"Crème"};
        c->readStatus = "ml";
        e->tags = {"ml"};
        e->keywords = {"ml"};
        g->tags = {"reading"};
        // Added dates: exactly 14 days ago, inside and outside the window, and none (c).
        a->created = listNow - 14 * oneDay;
        b->created = listNow - 3 * oneDay;
        d->created = listNow - 15 * oneDay;
        e->created = listNow - 1 * oneDay;
        for (auto* x : {f, g, h, i, j, k, l, m, n, o}) x->created = listNow - 400 * oneDay;
        // Citations: 0, missing, equal counts.
        a->citationCount = ZozuduExtraField::CitationCount{5, std::nullopt};
        b->citationCount = ZozuduExtraField::CitationCount{0, std::nullopt};
        e->citationCount = ZozuduExtraField::CitationCount{5, std::nullopt};
        h->citationCount = ZozuduExtraField::CitationCount{9, std::nullopt};
        d->authored = true;
        k->authored = true;
        d->modified = listNow - 2 * oneDay;
        a->modified = listNow - 1 * oneDay;
        // Reading states: in progress (two, different updates), read, favourite, opened.
        auto stateOf = [&](const std::string& id, int visited, int pages, TimePoint updated,
                           std::optional<TimePoint> opened, bool starred = false) {
            DocumentReadingState s;
            s.pageCount = pages;
            for (int p = 0; p < visited; ++p) s.visitedPages.insert(p);
            s.updatedAt = updated;
            s.lastOpenedAt = opened;
            s.starred = starred;
            (*states)[id] = s;
        };
        stateOf("h", 3, 10, listNow - 5 * oneDay, listNow - 5 * oneDay);
        stateOf("i", 2, 10, listNow - 1 * oneDay, listNow - 2 * oneDay);
        stateOf("j", 10, 10, listNow - 9 * oneDay, listNow - 1 * oneDay, true);
        stateOf("k", 0, 10, listNow - 9 * oneDay, std::nullopt, true);  // a state, still unread
        // Stored PDFs: two without states, one in progress, one with a state that is still unread.
        storedFileIds = {"F-b", "F-d", "F-h", "F-k"};
        // Collections: "c1" holds a, b and a stranger; "c2" holds e.
        state.collections = {{"c1", "First", std::nullopt, std::nullopt}, {"c2", "second", std::nullopt, std::nullopt}};
        state.documentIDsByCollection = {{"c1", {"a", "b", "gone"}}, {"c2", {"e"}}};
        state.trashedDocuments = {document("t1", "Trashed beta"), document("t2", "Trashed alpha")};
        state.duplicateGroupsCache = {{*f, *o}, {*n, *m}};
    }

    static RemoteDocument document(std::string id, std::string title) {
        RemoteDocument d;
        d.id = std::move(id);
        d.title = std::move(title);
        return d;
    }
};

inline std::vector<std::string> idsOf(const std::vector<RemoteDocument>& documents) {
    std::vector<std::string> ids;
    for (const auto& d : documents) ids.push_back(d.id);
    return ids;
}

inline std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += id;
    return out;
}

}  // namespace quillar::test

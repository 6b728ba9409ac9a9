#include "Quillar/papers/LibraryCatalogDuplicateFinder.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/themes/TitleSimilarity.h"

namespace quillar::LibraryCatalogDuplicateFinder {

namespace {

using Group = std::vector<RemoteDocument>;

void sortByTitle(Group& group, const std::string& locale) {
    std::stable_sort(group.begin(), group.end(), [&](const RemoteDocument& a, const RemoteDocument& b) {
        return LocaleText::ascending(a.title, b.title, locale);
    });
}

std::size_t characterCount(const std::string& text) { return graphemeCount(utf16(text)); }

// Lists of documents by identifier, identifiers in the order first met.
struct IdentifierLists {
    std::vector<std::string> order;
    std::unordered_map<std::string, std::vector<std::size_t>> lists;
    void add(const std::string& identifier, std::size_t index) {
        auto [entry, inserted] = lists.try_emplace(identifier);
        if (inserted) order.push_back(identifier);
        entry->second.push_back(index);
    }
};

struct TitleEntry {
    std::size_t document;
    std::string title;
    std::set<std::string> words;
    std::vector<std::string> prefix;
};

// Words rarest first (ties by text); the prefix is what any set of at least 0.86 overlap must share one word of.
std::vector<std::string> rarestPrefix(const std::set<std::string>& words,
                                      const std::unordered_map<std::string, std::size_t>& frequency) {
    std::vector<std::string> ordered(words.begin(), words.end());
    std::stable_sort(ordered.begin(), ordered.end(), [&](const std::string& a, const std::string& b) {
        return frequency.at(a) < frequency.at(b);
    });
    const std::size_t n = ordered.size();
    if (n == 0) return {};
    const std::size_t needed = (86 * n + 99) / 100;  // ceil(0.86 n) in whole numbers
    ordered.resize(n - needed + 1);
    return ordered;
}

}  // namespace

std::optional<Match> findMatch(const std::vector<RemoteDocument>& documents,
                               const std::optional<std::string>& excludedID, const std::string& title,
                               const std::optional<std::string>& doi, const std::optional<std::string>& arxiv,
                               const std::string& locale) {
    auto isCandidate = [&](const RemoteDocument& d) { return !excludedID || d.id != *excludedID; };
    if (doi)
        for (const auto& d : documents)
            if (isCandidate(d) && d.doi == doi) return Match{Match::Case::identifier, d, Match::Kind::doi, 0};
    if (arxiv)
        for (const auto& d : documents)
            if (isCandidate(d) && d.arxiv == arxiv) return Match{Match::Case::identifier, d, Match::Kind::arxiv, 0};
    const std::string wanted = normalizedTitle(title, locale);
    if (characterCount(wanted) < 4) return std::nullopt;
    const auto wantedWords = titleWords(wanted);
    const RemoteDocument* best = nullptr;
    double bestScore = 0;
    for (const auto& d : documents) {
        if (!isCandidate(d)) continue;
        const double score = wordSetSimilarity(wantedWords, titleWords(normalizedTitle(d.title, locale)));
        if (score >= titleThreshold && score > bestScore) {
            best = &d;
            bestScore = score;
        }
    }
    if (!best) return std::nullopt;
    return Match{Match::Case::titleNear, *best, Match::Kind::doi, bestScore};
}

std::optional<std::vector<Group>> duplicateGroups(const std::vector<RemoteDocument>& documents,
                                                  const std::string& locale, std::stop_token stop) {
    std::vector<Group> groups;
    std::vector<bool> grouped(documents.size(), false);
    std::unordered_set<std::string> groupedIDs;

    // Identifier groups: DOI lists first, then arXiv lists; a document joins one identifier group at most.
    IdentifierLists byDOI, byArxiv;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (documents[i].doi && !documents[i].doi->empty()) byDOI.add(*documents[i].doi, i);
        if (documents[i].arxiv && !documents[i].arxiv->empty()) byArxiv.add(*documents[i].arxiv, i);
    }
    for (const IdentifierLists* lists : {&byDOI, &byArxiv}) {
        for (const auto& identifier : lists->order) {
            Group group;
            for (std::size_t i : lists->lists.at(identifier))
                if (!groupedIDs.count(documents[i].id)) group.push_back(documents[i]);
            if (group.size() < 2) continue;
            for (const auto& d : group) groupedIDs.insert(d.id);
            sortByTitle(group, locale);
            groups.push_back(std::move(group));
        }
    }
    for (std::size_t i = 0; i < documents.size(); ++i) grouped[i] = groupedIDs.count(documents[i].id) > 0;

    // Title entries with their rarest-first prefixes and the postings of every prefix word.
    std::vector<TitleEntry> entries;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (grouped[i]) continue;
        TitleEntry entry{i, normalizedTitle(documents[i].title, locale), {}, {}};
        entry.words = titleWords(entry.title);
        entries.push_back(std::move(entry));
    }
    std::unordered_map<std::string, std::size_t> frequency;
    for (const auto& entry : entries)
        for (const auto& word : entry.words) ++frequency[word];
    std::unordered_map<std::string, std::vector<std::size_t>> postings;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        entries[e].prefix = rarestPrefix(entries[e].words, frequency);
        for (const auto& word : entries[e].prefix) postings[word].push_back(e);
    }

    // Near-title clusters, each candidate compared with its seed only.
    std::vector<bool> clustered(entries.size(), false);
    for (std::size_t seed = 0; seed < entries.size(); ++seed) {
        if (stop.stop_requested()) return std::nullopt;
        const auto& s = entries[seed];
        if (clustered[seed] || characterCount(s.title) <= 3) continue;
        std::vector<std::size_t> candidates;
        for (const auto& word : s.prefix)
            for (std::size_t c : postings[word])
                if (c > seed) candidates.push_back(c);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        std::vector<std::size_t> cluster{seed};
        for (std::size_t c : candidates) {
            const auto& candidate = entries[c];
            if (clustered[c] || s.words.empty() || candidate.words.empty()) continue;
            const double smaller = static_cast<double>(std::min(s.words.size(), candidate.words.size()));
            const double larger = static_cast<double>(std::max(s.words.size(), candidate.words.size()));
            if (smaller / larger < titleThreshold) continue;
            if (wordSetSimilarity(s.words, candidate.words) >= titleThreshold) cluster.push_back(c);
        }
        if (cluster.size() < 2) continue;
        Group group;
        for (std::size_t e : cluster) {
            clustered[e] = true;
            group.push_back(documents[entries[e].document]);
        }
        sortByTitle(group, locale);
        groups.push_back(std::move(group));
    }

    std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
        return LocaleText::ascending(a.front().title, b.front().title, locale);
    });
    return groups;
}

}  // namespace quillar::LibraryCatalogDuplicateFinder

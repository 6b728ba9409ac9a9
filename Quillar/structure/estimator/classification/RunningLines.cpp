#include "Quillar/structure/estimator/classification/RunningLines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "Quillar/structure/estimator/classification/BandRescue.h"
#include "Quillar/structure/estimator/classification/LineRoles.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr std::size_t longestRunningText = 160;
constexpr double sameHeight = 3;

bool isShortEnough(const Line& line) { return characterRanges(line.text).size() <= longestRunningText; }

std::set<std::u16string> signatureWords(std::u16string_view signature) {
    std::set<std::u16string> words;
    std::size_t start = 0;
    while (start <= signature.size()) {
        std::size_t space = signature.find(u' ', start);
        if (space == std::u16string_view::npos) space = signature.size();
        if (space > start) words.emplace(signature.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// One parity for all the row's pages: 0 even, 1 odd; none when they mix.
std::optional<int> sharedParity(const std::set<std::int64_t>& pages) {
    std::optional<int> parity;
    for (auto page : pages) {
        int own = page % 2 == 0 ? 0 : 1;
        if (parity && *parity != own) return std::nullopt;
        parity = own;
    }
    return parity;
}

std::vector<Row> runningCandidates(const std::vector<Line>& lines, const std::vector<LineRole>& roles) {
    std::map<std::u16string, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < lines.size() && i < roles.size(); ++i) {
        if (roles[i] == LineRole::caption || roles[i] == LineRole::equation || !isShortEnough(lines[i])) continue;
        std::u16string signature = lineSignature(lines[i].text);
        if (characterRanges(lettersOnly(signature)).size() <= 2) continue;
        groups[signature].push_back(i);
    }
    std::vector<Row> rows;
    for (auto& [signature, indices] : groups) {
        stableSort(indices, [&](std::size_t a, std::size_t b) {
            if (lines[a].top() != lines[b].top()) return lines[a].top() < lines[b].top();
            return a < b;
        });
        std::size_t start = 0;
        while (start < indices.size()) {
            double firstTop = lines[indices[start]].top();
            std::size_t end = start + 1;
            while (end < indices.size() && lines[indices[end]].top() - firstTop <= sameHeight) ++end;
            Row row{signature, firstTop, {}, {}};
            for (std::size_t k = start; k < end; ++k) {
                row.indices.push_back(indices[k]);
                row.pages.insert(lines[indices[k]].pageIndex);
            }
            if (row.pages.size() >= 3) rows.push_back(std::move(row));
            start = end;
        }
    }
    return rows;
}

}  // namespace

void demoteRecurringHeadings(std::vector<LineRole>& roles, const std::vector<Line>& lines, std::int64_t pageCount) {
    if (pageCount < 3) return;
    std::map<std::size_t, std::u16string> signatureOf;
    std::map<std::u16string, std::set<std::int64_t>> pagesOf;
    for (std::size_t i = 0; i < lines.size() && i < roles.size(); ++i) {
        if (roles[i] != LineRole::heading) continue;
        // A section number beside its words recurs, or not, with them: alone its signature is all but empty.
        if (i + 1 < lines.size() && i + 1 < roles.size() && roles[i + 1] == LineRole::heading &&
            isNumberBesideWords(lines[i], lines[i + 1])) {
            signatureOf[i] = signatureOf[i + 1] = lineSignature(lines[i].text + u" " + lines[i + 1].text);
            pagesOf[signatureOf[i]].insert(lines[i].pageIndex);
            ++i;
            continue;
        }
        signatureOf[i] = lineSignature(lines[i].text);
        pagesOf[signatureOf[i]].insert(lines[i].pageIndex);
    }
    std::size_t threshold = pageCount + 1 > 5 ? std::size_t((pageCount + 1) / 2) : 3;
    for (const auto& [i, signature] : signatureOf) {
        if (pagesOf[signature].size() >= threshold) roles[i] = LineRole::headerFooter;
    }
}

std::vector<std::size_t> findRunningLines(const std::vector<Line>& lines, const std::vector<LineRole>& roles,
                                          std::int64_t pageCount) {
    if (pageCount < 3) return {};
    std::size_t need = std::size_t(std::max<std::int64_t>(pageCount + 1, 6) / 2);
    std::vector<Row> rows = runningCandidates(lines, roles);

    std::map<std::int64_t, std::vector<std::size_t>> bodyByPage;
    for (std::size_t i = 0; i < lines.size() && i < roles.size(); ++i)
        if (roles[i] != LineRole::headerFooter) bodyByPage[lines[i].pageIndex].push_back(i);

    std::vector<std::optional<bool>> memo(rows.size());
    auto isClear = [&](std::size_t row) { return isRowClearOfBody(row, memo, rows, lines, bodyByPage); };
    std::vector<bool> accepted(rows.size(), false);
    for (std::size_t r = 0; r < rows.size(); ++r) accepted[r] = rows[r].pages.size() >= need && isClear(r);

    for (std::size_t m = 0; m < rows.size(); ++m) {
        auto parity = sharedParity(rows[m].pages);
        if (!parity) continue;
        for (std::size_t k = m + 1; k < rows.size(); ++k) {
            if (accepted[m] && accepted[k]) continue;
            if (std::abs(rows[m].top - rows[k].top) > sameHeight) continue;
            auto other = sharedParity(rows[k].pages);
            if (!other || *other == *parity) continue;
            std::set<std::int64_t> both = rows[m].pages;
            both.insert(rows[k].pages.begin(), rows[k].pages.end());
            if (both.size() < need || !isClear(m) || !isClear(k)) continue;
            accepted[m] = accepted[k] = true;
        }
    }

    std::set<std::size_t> taken;
    std::vector<std::pair<double, std::set<std::u16string>>> acceptedWords;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!accepted[r]) continue;
        taken.insert(rows[r].indices.begin(), rows[r].indices.end());
        acceptedWords.emplace_back(rows[r].top, signatureWords(rows[r].signature));
    }
    for (std::size_t i = 0; i < lines.size() && i < roles.size() && !acceptedWords.empty(); ++i) {
        if (taken.contains(i) || (roles[i] != LineRole::heading && roles[i] != LineRole::paragraph)) continue;
        if (!isShortEnough(lines[i])) continue;
        auto words = signatureWords(lineSignature(lines[i].text));
        if (words.empty()) continue;
        for (const auto& [top, rowWords] : acceptedWords) {
            if (std::abs(top - lines[i].top()) > sameHeight) continue;
            if (std::includes(rowWords.begin(), rowWords.end(), words.begin(), words.end())) {
                taken.insert(i);
                break;
            }
        }
    }
    std::vector<std::size_t> result;
    for (auto i : taken)
        if (roles[i] != LineRole::headerFooter) result.push_back(i);
    return result;
}

}  // namespace quillar::DocumentStructureEstimator

// The read side of the index: block search, nearest blocks by embedding, titles and counts. Every query gives an
// empty result rather than an error: a search that cannot run simply finds nothing.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/index/BlockRanking.h"
#include "Quillar/library/index/BlockSearchStatements.h"
#include "Quillar/library/index/IndexRowReading.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/pdf/CJKText.h"

namespace quillar {

namespace {

using Row = LibraryIndexDatabase::Row;
using Value = LibraryIndexDatabase::Value;
using indexrows::boundLimit;

constexpr std::size_t titleChunk = 500;

const std::string* textOf(const Row& row, std::string_view column) { return std::get_if<std::string>(&row[column]); }

std::int64_t integerOf(const Row& row, std::string_view column, std::int64_t fallback) {
    const Value& value = row[column];
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* real = std::get_if<double>(&value)) {
        if (std::isfinite(*real) && std::fabs(*real) < 9.2e18) return std::int64_t(std::trunc(*real));
    }
    return fallback;
}

std::vector<std::string> sectionPathOf(const Row& row) {
    std::vector<std::string> path;
    const auto* joined = textOf(row, "sectionPath");
    if (!joined || joined->empty()) return path;
    std::size_t start = 0;
    while (true) {
        auto end = joined->find('\x1F', start);
        path.push_back(joined->substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return path;
}

// The grapheme clusters of a text with each one's lower-cased form, so a match found on lower-cased clusters maps
// back to the original text even where lower-casing changes lengths ("İ" becomes two scalars).
struct LoweredClusters {
    std::vector<std::string> original;
    std::vector<std::string> lowered;
    explicit LoweredClusters(std::string_view text) : original(graphemes(text)) {
        lowered.reserve(original.size());
        for (const auto& cluster : original) lowered.push_back(lowercased(cluster));
    }
};

std::optional<std::size_t> findClusters(const std::vector<std::string>& haystack,
                                        const std::vector<std::string>& needle) {
    if (needle.empty() || needle.size() > haystack.size()) return std::nullopt;
    auto found = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    if (found == haystack.end()) return std::nullopt;
    return std::size_t(found - haystack.begin());
}

std::string joined(const std::vector<std::string>& clusters, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += clusters[i];
    return text;
}

float dot(const std::vector<float>& a, const std::vector<float>& b) {
    std::size_t n = std::min(a.size(), b.size());
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += a[i] * b[i];
    return sum;
}

// Highest first; NaN scores last so the order stays a strict weak order.
bool scoresHigher(float a, float b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a > b;
}

std::optional<LibraryIndex::NearestBlock> nearestBlockOf(const Row& row, std::vector<float>& vector) {
    const auto* fileId = textOf(row, "fileId");
    const auto* blockId = textOf(row, "blockId");
    const auto* blob = std::get_if<LibraryIndexDatabase::Blob>(&row["vector"]);
    if (!fileId || !blockId || !blob) return std::nullopt;
    vector = LibraryIndex::vectorFromBlob(*blob);
    LibraryIndex::NearestBlock block;
    block.fileId = *fileId;
    block.blockId = *blockId;
    block.sectionPath = sectionPathOf(row);
    if (const auto* text = textOf(row, "text")) block.text = *text;
    block.page = integerOf(row, "page", 0);
    return block;
}

constexpr const char* embeddingJoin =
    "SELECT e.fileId, e.blockId, e.vector, b.sectionPath, b.text, b.page FROM embeddings e\n"
    "JOIN blocks b ON b.fileId = e.fileId AND b.blockId = e.blockId\n";

}  // namespace

std::string LibraryIndex::searchSnippet(std::string_view text, std::string_view query, std::size_t radius) {
    LoweredClusters clusters(text);
    std::optional<std::size_t> start;
    std::size_t length = 0;
    for (const std::string& needle : {std::string(query), CJKText::removingSpacesBetweenCJK(query)}) {
        LoweredClusters needleClusters(needle);
        if ((start = findClusters(clusters.lowered, needleClusters.lowered))) {
            length = needleClusters.lowered.size();
            break;
        }
    }
    std::size_t count = clusters.original.size();
    if (!start) {
        if (count <= 2 * radius) return std::string(text);
        return joined(clusters.original, 0, 2 * radius) + "…";
    }
    std::size_t from = *start > radius ? *start - radius : 0;
    std::size_t to = std::min(count, *start + length + radius);
    std::string snippet = joined(clusters.original, from, to);
    if (from > 0) snippet = "…" + snippet;
    if (to < count) snippet += "…";
    return snippet;
}

std::vector<LibraryIndex::BlockHit> LibraryIndex::searchBlocks(const std::string& query, std::size_t limit) {
    MatchTerms terms = matchTerms(query);
    if (!terms.expression && terms.literalTerms.empty()) return {};
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    auto hitOf = [&](const Row& row) -> std::optional<BlockHit> {
        const auto* fileId = textOf(row, "fileId");
        const auto* blockId = textOf(row, "blockId");
        if (!fileId || !blockId) return std::nullopt;
        const auto* text = textOf(row, "text");
        return BlockHit{*fileId, *blockId, sectionPathOf(row), searchSnippet(text ? *text : "", query),
                        integerOf(row, "page", 0)};
    };
    std::vector<BlockHit> hits;
    try {
        if (terms.literalTerms.empty()) {
            // Ranked inside the full-text table, only the page of best rows is read from the blocks.
            std::optional<std::vector<std::int64_t>> best;
            if (ranking_) best = ranking_->best(*terms.expression, limit);
            if (!best) {
                best.emplace();
                for (const Row& row : db->query(blocksearch::rankedSearch, {*terms.expression, boundLimit(limit)}))
                    if (const auto* id = std::get_if<std::int64_t>(&row["rowid"])) best->push_back(*id);
            }
            if (best->empty()) return {};
            std::string ids = "[";
            for (std::int64_t id : *best) {
                if (ids.size() > 1) ids += ',';
                ids += std::to_string(id);
            }
            std::map<std::int64_t, Row> rows;
            for (Row& row : db->query(blocksearch::blocksByID, {ids + "]"}))
                if (const auto* id = std::get_if<std::int64_t>(&row["id"])) rows.emplace(*id, std::move(row));
            for (std::int64_t id : *best)
                if (auto found = rows.find(id); found != rows.end())
                    if (auto hit = hitOf(found->second)) hits.push_back(std::move(*hit));
            return hits;
        }
        // Words spelled out as the index's words match the same rows without merging their position lists.
        std::optional<std::string> expression = terms.expression;
        if (expression && ranking_)
            if (auto spelled = ranking_->spelledOut(*expression)) expression = std::move(spelled);
        std::vector<Value> values;
        if (expression) values.push_back(*expression);
        for (const auto& term : terms.literalTerms) values.push_back(term);
        values.push_back(boundLimit(limit));
        for (const Row& row :
             db->query(blocksearch::literalSearch(expression.has_value(), terms.literalTerms.size()), values))
            if (auto hit = hitOf(row)) hits.push_back(std::move(*hit));
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    return hits;
}

std::vector<LibraryIndex::NearestBlock> LibraryIndex::embeddedBlocksExcludingFile(
    const std::vector<float>& query, const std::string& model, std::size_t limit,
    const std::optional<std::string>& excludedFileId) {
    if (limit == 0) return {};
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    Value excluded = excludedFileId ? Value(*excludedFileId) : Value(LibraryIndexDatabase::Null{});
    std::vector<NearestBlock> blocks;
    try {
        auto rows = db->query(std::string(embeddingJoin) + "WHERE e.model = ? AND (? IS NULL OR e.fileId != ?)",
                              {model, excluded, excluded});
        std::vector<float> vector;
        for (const Row& row : rows) {
            auto block = nearestBlockOf(row, vector);
            if (!block) continue;
            block->score = dot(query, vector);
            blocks.push_back(std::move(*block));
        }
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const NearestBlock& a, const NearestBlock& b) { return scoresHigher(a.score, b.score); });
    if (blocks.size() > limit) blocks.resize(limit);
    return blocks;
}

std::vector<LibraryIndex::NearestToAny> LibraryIndex::embeddedBlocks(const std::vector<std::vector<float>>& queries,
                                                                     const std::string& model, float minimumScore,
                                                                     std::size_t limit) {
    if (queries.empty() || limit == 0) return {};
    const std::size_t dimension = queries.front().size();
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    std::vector<NearestToAny> hits;
    try {
        auto rows = db->query(std::string(embeddingJoin) + "WHERE e.model = ?", {model});
        std::vector<float> vector;
        for (const Row& row : rows) {
            auto block = nearestBlockOf(row, vector);
            if (!block || vector.size() != dimension) continue;
            float best = -1.0f;
            std::size_t bestQuery = 0;
            for (std::size_t q = 0; q < queries.size(); ++q) {
                // A query vector of another length would be read past its end.
                if (queries[q].size() != dimension) continue;
                float score = dot(queries[q], vector);
                if (score > best) {
                    best = score;
                    bestQuery = q;
                }
            }
            if (!(best >= minimumScore)) continue;
            block->score = best;
            hits.push_back({std::move(*block), bestQuery});
        }
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    std::stable_sort(hits.begin(), hits.end(), [](const NearestToAny& a, const NearestToAny& b) {
        return scoresHigher(a.block.score, b.block.score);
    });
    if (hits.size() > limit) hits.resize(limit);
    return hits;
}

std::map<std::string, std::string> LibraryIndex::documentTitles(const std::vector<std::string>& fileIds) {
    std::map<std::string, std::string> titles;
    if (fileIds.empty()) return titles;
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return titles;
    for (std::size_t start = 0; start < fileIds.size(); start += titleChunk) {
        std::size_t end = std::min(fileIds.size(), start + titleChunk);
        std::string placeholders;
        std::vector<Value> values;
        for (std::size_t i = start; i < end; ++i) {
            placeholders += i == start ? "?" : ",?";
            values.push_back(fileIds[i]);
        }
        try {
            for (const Row& row : db->query("SELECT fileId, title FROM documents WHERE fileId IN (" + placeholders +
                                                ")",
                                            values)) {
                const auto* fileId = textOf(row, "fileId");
                const auto* title = textOf(row, "title");
                if (fileId && title) titles[*fileId] = *title;
            }
        } catch (const LibraryIndexDatabase::Error&) {
            // This chunk is left out; the others still count.
        }
    }
    return titles;
}

LibraryIndex::Stats LibraryIndex::stats() {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    Stats stats;
    if (!db) return stats;
    auto count = [&](const char* sql) -> std::int64_t {
        try {
            return db->queryInteger(sql);
        } catch (const LibraryIndexDatabase::Error&) {
            return 0;
        }
    };
    stats.documents = count("SELECT COUNT(*) FROM documents");
    stats.blocks = count("SELECT COUNT(*) FROM blocks");
    stats.annotations = count("SELECT COUNT(*) FROM annotations");
    return stats;
}

bool LibraryIndex::hasAnnotations() {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return false;
    try {
        return db->queryInteger("SELECT EXISTS (SELECT 1 FROM annotations)") != 0;
    } catch (const LibraryIndexDatabase::Error&) {
        return false;
    }
}

}  // namespace quillar

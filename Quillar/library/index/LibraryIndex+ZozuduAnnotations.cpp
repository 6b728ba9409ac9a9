// The cache of annotations fetched from the user's Zozudu libraries: a version record per library, the write of a
// fetched change set, the removal of rows kept under the older key form, and the reads. Every read leaves out the
// papers whose own annotations are indexed, since those are served from the own-annotation tables.
#include <charconv>
#include <limits>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/index/IndexTextUtilities.h"
#include "Quillar/library/index/IndexRowReading.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/pdf/CJKText.h"

namespace quillar {

namespace {

using Row = LibraryIndexDatabase::Row;
using Value = LibraryIndexDatabase::Value;
using indexrows::boundLimit;
using indexrows::optionalText;
using indexrows::pageOf;

constexpr const char* versionPrefix = "zozuduAnnotations.version.";
constexpr const char* defaultColor = "#ffd400";
constexpr const char* ownIndexedExcluded =
    "z.fileId NOT IN (SELECT fileId FROM documents WHERE annotationsIndexedAt IS NOT NULL)";
constexpr const char* hitColumns = "SELECT z.annotationKey, z.fileId, z.kind, z.page, z.text, z.comment, z.color\n"
                                   "FROM zozudu_annotations z\nWHERE ";
// Stored text is lowered by Unicode (quillar_lower), the same lowering as the term's, so "ÉCOLE" finds "école".
constexpr const char* joinedLowered = "quillar_lower(COALESCE(z.text, '') || char(10) || COALESCE(z.comment, ''))";

std::optional<std::int64_t> parsedVersion(const std::string& text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') return std::nullopt;  // "+-5" is no number
    }
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

struct RowKeys {
    std::string key;
    std::string fileId;
    AnnotationKind kind;
};

std::optional<RowKeys> keysOf(const Row& row) {
    auto key = optionalText(row, "annotationKey");
    auto fileId = optionalText(row, "fileId");
    auto kindText = optionalText(row, "kind");
    if (!key || !fileId || !kindText) return std::nullopt;
    auto kind = enumFromRawValue(std::type_identity<AnnotationKind>{}, *kindText);
    if (!kind) return std::nullopt;
    return RowKeys{*key, *fileId, *kind};
}

std::optional<LibraryAnnotationHit> cachedHit(const Row& row, const std::optional<std::string>& query) {
    auto keys = keysOf(row);
    if (!keys) return std::nullopt;
    auto text = optionalText(row, "text");
    if (text && (keys->kind == AnnotationKind::highlight || keys->kind == AnnotationKind::underline))
        text = CJKText::removingSpacesBetweenCJK(*text);
    std::string note;
    for (const auto& candidate : {text, optionalText(row, "comment")}) {
        if (!candidate) continue;
        auto trimmed = trimmingWhitespaceAndNewlines(*candidate);
        if (!trimmed.empty()) {
            note = trimmed;
            break;
        }
    }
    LibraryAnnotationHit hit;
    hit.annotationId = keys->key;
    hit.fileId = keys->fileId;
    hit.kind = keys->kind;
    hit.snippet = query ? LibraryIndex::searchSnippet(note, *query) : note;
    hit.page = pageOf(row);
    hit.color = optionalText(row, "color");
    hit.isFromZozudu = true;
    return hit;
}

std::vector<std::string> searchTerms(const std::string& query) {
    std::vector<std::string> terms;
    std::size_t start = 0;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (start < query.size()) {
        while (start < query.size() && isSpace(query[start])) ++start;
        std::size_t end = start;
        while (end < query.size() && !isSpace(query[end])) ++end;
        std::string piece = query.substr(start, end - start);
        start = end;
        auto trimmable = [](char c) { return c == '"' || c == '\'' || c == '(' || c == ')'; };
        std::size_t from = 0, to = piece.size();
        while (from < to && trimmable(piece[from])) ++from;
        while (to > from && trimmable(piece[to - 1])) --to;
        std::string term = lowercased(piece.substr(from, to - from));
        if (!term.empty()) terms.push_back(std::move(term));
    }
    return terms;
}

}  // namespace

std::optional<std::int64_t> LibraryIndex::zozuduAnnotationsVersion(const std::string& libraryKey) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return std::nullopt;
    try {
        auto rows = db->query("SELECT value FROM meta WHERE key = ?", {versionPrefix + libraryKey});
        if (rows.empty()) return std::nullopt;
        auto text = optionalText(rows.front(), "value");
        return text ? parsedVersion(*text) : std::nullopt;
    } catch (const LibraryIndexDatabase::Error&) {
        return std::nullopt;
    }
}

void LibraryIndex::applyZozuduAnnotations(bool fullReplace, const std::string& libraryKey,
                                          const std::vector<std::string>& deletedKeys,
                                          const std::vector<ZozuduAnnotationRow>& rows, std::int64_t version) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) throw LibraryIndexDatabase::Error(14, "the library index is unavailable");
    bool written = writeTransaction(*db, [&] {
        if (fullReplace) db->run("DELETE FROM zozudu_annotations WHERE library = ?", {libraryKey});
        for (const auto& key : deletedKeys)
            db->run("DELETE FROM zozudu_annotations WHERE library = ? AND annotationKey = ?", {libraryKey, key});
        for (const auto& row : rows) {
            auto optional = [](const std::optional<std::string>& text) {
                return text ? Value(*text) : Value(LibraryIndexDatabase::Null{});
            };
            db->run("INSERT OR REPLACE INTO zozudu_annotations (library, annotationKey, fileId, kind, page, text, "
                    "comment, color, sortIndex)\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {libraryKey, row.key, row.fileId, std::string(rawValue(row.kind)), row.page, optional(row.text),
                     optional(row.comment), row.color, optional(row.sortIndex)});
        }
        db->run("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)",
                {versionPrefix + libraryKey, std::to_string(version)});
    });
    if (!written) throw LibraryIndexDatabase::Error(14, "the account's data was removed");
}

void LibraryIndex::cleanupZozuduAnnotations() {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return;
    try {
        writeTransaction(*db, [&] {
            db->run("DELETE FROM zozudu_annotations WHERE instr(library, ?) = 0", {std::string("|")});
            db->run("DELETE FROM meta WHERE key LIKE 'zozuduAnnotations.version.%' AND instr(key, ?) = 0",
                    {std::string("|")});
        });
    } catch (const LibraryIndexDatabase::Error& error) {
        DiagnosticsLog::append("index", std::string("zozudu annotations cleanup failed: ") + error.what());
    }
}

std::vector<LibraryIndex::ZozuduAnnotationRow> LibraryIndex::zozuduAnnotationsOfLibrary(const std::string& libraryKey) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    std::vector<ZozuduAnnotationRow> result;
    try {
        auto rows = db->query(std::string("SELECT z.annotationKey, z.fileId, z.kind, z.page, z.text, z.comment, "
                                          "z.color, z.sortIndex\nFROM zozudu_annotations z\nWHERE z.library = ? AND ") +
                                  ownIndexedExcluded + "\nORDER BY z.fileId, z.page, COALESCE(z.sortIndex, '')",
                              {libraryKey});
        for (const Row& row : rows) {
            auto keys = keysOf(row);
            if (!keys) continue;
            result.push_back({keys->key, keys->fileId, keys->kind, pageOf(row), optionalText(row, "text"),
                              optionalText(row, "comment"), optionalText(row, "color").value_or(defaultColor),
                              optionalText(row, "sortIndex")});
        }
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    return result;
}

std::vector<LibraryAnnotationHit> LibraryIndex::zozuduAnnotations(const std::string& libraryKey,
                                                                  const std::optional<std::set<std::string>>& fileIds,
                                                                  std::size_t limit) {
    if (limit == 0) return {};
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    std::string conditions = std::string("z.library = ? AND ") + ownIndexedExcluded;
    std::vector<Value> values{libraryKey};
    if (fileIds) {
        conditions += " AND z.fileId IN (SELECT value FROM json_each(?))";
        values.push_back(jsonIdArray(*fileIds));
    }
    values.push_back(boundLimit(limit));
    std::vector<LibraryAnnotationHit> hits;
    try {
        for (const Row& row : db->query(std::string(hitColumns) + conditions +
                                            "\nORDER BY z.fileId, z.page, COALESCE(z.sortIndex, '')\nLIMIT ?",
                                        values))
            if (auto hit = cachedHit(row, std::nullopt)) hits.push_back(std::move(*hit));
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    return hits;
}

std::vector<LibraryAnnotationHit> LibraryIndex::searchZozuduAnnotations(
    const std::string& query, const std::string& libraryKey, const std::optional<std::set<std::string>>& fileIds,
    std::size_t limit) {
    auto terms = searchTerms(query);
    if (terms.empty() || limit == 0) return {};
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    std::string conditions = std::string("z.library = ? AND ") + ownIndexedExcluded;
    std::vector<Value> values{libraryKey};
    for (const auto& term : terms) {
        if (containsUnspacedScript(term))
            conditions += std::string(" AND instr(replace(replace(") + joinedLowered +
                          ", ' ', ''), char(12288), ''), ?) > 0";
        else
            conditions += std::string(" AND instr(") + joinedLowered + ", ?) > 0";
        values.push_back(term);
    }
    if (fileIds) {
        conditions += " AND z.fileId IN (SELECT value FROM json_each(?))";
        values.push_back(jsonIdArray(*fileIds));
    }
    values.push_back(boundLimit(limit));
    std::vector<LibraryAnnotationHit> hits;
    try {
        for (const Row& row : db->query(std::string(hitColumns) + conditions + "\nORDER BY z.fileId, z.page\nLIMIT ?",
                                        values))
            if (auto hit = cachedHit(row, query)) hits.push_back(std::move(*hit));
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    return hits;
}

}  // namespace quillar

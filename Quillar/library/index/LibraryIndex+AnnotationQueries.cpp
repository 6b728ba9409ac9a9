// Library-wide annotation listings and searches: notes of a scope (own and cached Zozudu ones), the own annotation
// listing and the annotation search. Like every query, a failure finds nothing.
#include <limits>

#include "Quillar/foundation/text/TextTrimming.h"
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

constexpr const char* scopeCondition =
    "(a.fileId IN (SELECT value FROM json_each(?)) OR d.documentId IN (SELECT value FROM json_each(?)))";
constexpr const char* hitColumns =
    "SELECT a.annotationId, a.fileId, a.kind, a.page, a.text, a.comment, a.quote, a.color,\n"
    "       d.documentId, d.title\n";
constexpr const char* byPaperOrder =
    "\nORDER BY COALESCE(NULLIF(TRIM(d.title), ''), a.fileId) COLLATE NOCASE, a.fileId, a.page, a.createdAt\n"
    "LIMIT ?";

std::optional<std::string> nonBlankTrimmed(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto trimmed = trimmingWhitespaceAndNewlines(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

void appendScope(std::vector<Value>& values, const LibraryIndex::AnnotationScope& scope) {
    values.push_back(LibraryIndex::jsonIdArray(scope.fileIds));
    values.push_back(LibraryIndex::jsonIdArray(scope.documentIds));
}

bool isMarking(AnnotationKind kind) { return kind == AnnotationKind::highlight || kind == AnnotationKind::underline; }

// The hit of one row with the given snippet source; none when its ids or kind do not decode.
std::optional<LibraryAnnotationHit> hitOf(const Row& row, bool snippetFromQuery, const std::string& query) {
    auto annotationId = optionalText(row, "annotationId");
    auto fileId = optionalText(row, "fileId");
    auto kindText = optionalText(row, "kind");
    if (!annotationId || !fileId || !kindText) return std::nullopt;
    auto kind = enumFromRawValue(std::type_identity<AnnotationKind>{}, *kindText);
    if (!kind) return std::nullopt;
    auto text = optionalText(row, "text");
    if (text && isMarking(*kind)) text = CJKText::removingSpacesBetweenCJK(*text);
    auto comment = optionalText(row, "comment");
    auto quote = optionalText(row, "quote");

    LibraryAnnotationHit hit;
    hit.annotationId = *annotationId;
    hit.fileId = *fileId;
    hit.documentId = optionalText(row, "documentId");
    hit.documentTitle = optionalText(row, "title").value_or("");
    hit.kind = *kind;
    hit.page = pageOf(row);
    hit.color = optionalText(row, "color");
    if (snippetFromQuery) {
        std::string source;
        for (const auto* candidate : {&text, &comment, &quote})
            if (*candidate && !(*candidate)->empty()) {
                source = **candidate;
                break;
            }
        hit.snippet = LibraryIndex::searchSnippet(source, query);
    } else {
        for (const auto* candidate : {&text, &quote, &comment})
            if (auto trimmed = nonBlankTrimmed(*candidate)) {
                hit.snippet = *trimmed;
                break;
            }
    }
    return hit;
}

}  // namespace

std::string LibraryIndex::noteClause(const std::string& alias) {
    return "(TRIM(COALESCE(" + alias + ".comment, '')) <> ''\n OR (" + alias + ".kind IN ('sticky_note', 'text')\n" +
           "     AND TRIM(COALESCE(" + alias + ".text, '')) <> ''))";
}

LibraryIndex::Note LibraryIndex::noteText(AnnotationKind kind, const std::optional<std::string>& text,
                                          const std::optional<std::string>& comment,
                                          const std::optional<std::string>& quote) {
    Note note;
    if (kind == AnnotationKind::stickyNote || kind == AnnotationKind::freeText) {
        note.note = nonBlankTrimmed(comment);
        if (!note.note) note.note = nonBlankTrimmed(text);
        return note;
    }
    note.note = nonBlankTrimmed(comment);
    note.quote = nonBlankTrimmed(text);
    if (!note.quote) note.quote = nonBlankTrimmed(quote);
    return note;
}

std::vector<LibraryIndex::OwnNoteRow> LibraryIndex::searchOwnAnnotations(
    const std::optional<std::string>& zozuduLibraryKey, const std::optional<AnnotationScope>& scope,
    std::size_t limit) {
    if (limit == 0) return {};
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    std::vector<OwnNoteRow> notes;
    std::vector<Value> values;
    std::string conditions = noteClause("a");
    if (scope) {
        conditions += std::string(" AND ") + scopeCondition;
        appendScope(values, *scope);
    }
    values.push_back(boundLimit(limit));
    try {
        auto rows = db->query("SELECT a.annotationId, a.fileId, a.kind, a.page, a.blockId, a.quote, a.text, "
                              "a.comment, d.documentId, d.title\nFROM annotations a\n"
                              "LEFT JOIN documents d ON d.fileId = a.fileId\nWHERE " +
                                  conditions + byPaperOrder,
                              values);
        for (const Row& row : rows) {
            auto annotationId = optionalText(row, "annotationId");
            auto fileId = optionalText(row, "fileId");
            auto kindText = optionalText(row, "kind");
            auto kind = kindText ? enumFromRawValue(std::type_identity<AnnotationKind>{}, *kindText) : std::nullopt;
            if (!annotationId || !fileId || !kind) continue;
            Note note = noteText(*kind, optionalText(row, "text"), optionalText(row, "comment"),
                                 optionalText(row, "quote"));
            if (!note.note) continue;
            notes.push_back({*annotationId, *fileId, optionalText(row, "documentId"),
                             optionalText(row, "title").value_or(""), *kind, pageOf(row),
                             optionalText(row, "blockId"), *note.note, note.quote, false});
        }
    } catch (const LibraryIndexDatabase::Error&) {
        // The own rows are left out; the cached Zozudu ones may still fill the list.
    }
    if (!zozuduLibraryKey || notes.size() >= limit) return notes;

    std::vector<Value> zozuduValues{*zozuduLibraryKey};
    std::string zozuduConditions = "z.library = ? AND " + noteClause("z") +
                                   " AND z.fileId NOT IN (SELECT fileId FROM documents WHERE annotationsIndexedAt "
                                   "IS NOT NULL)";
    if (scope) {
        zozuduConditions += " AND z.fileId IN (SELECT value FROM json_each(?))";
        zozuduValues.push_back(jsonIdArray(scope->fileIds));
    }
    zozuduValues.push_back(boundLimit(limit - notes.size()));
    try {
        auto rows = db->query("SELECT z.annotationKey, z.fileId, z.kind, z.page, z.text, z.comment\n"
                              "FROM zozudu_annotations z\nWHERE " +
                                  zozuduConditions + "\nORDER BY z.fileId, z.page, COALESCE(z.sortIndex, '')\nLIMIT ?",
                              zozuduValues);
        for (const Row& row : rows) {
            auto key = optionalText(row, "annotationKey");
            auto fileId = optionalText(row, "fileId");
            auto kindText = optionalText(row, "kind");
            auto kind = kindText ? enumFromRawValue(std::type_identity<AnnotationKind>{}, *kindText) : std::nullopt;
            if (!key || !fileId || !kind) continue;
            Note note = noteText(*kind, optionalText(row, "text"), optionalText(row, "comment"), std::nullopt);
            if (!note.note) continue;
            notes.push_back({*key, *fileId, std::nullopt, "", *kind, pageOf(row), std::nullopt, *note.note,
                             note.quote, true});
        }
    } catch (const LibraryIndexDatabase::Error&) {
        // The own rows stand.
    }
    return notes;
}

std::vector<LibraryAnnotationHit> LibraryIndex::ownAnnotations(const std::optional<AnnotationScope>& scope,
                                                               std::size_t limit) {
    if (limit == 0) return {};
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    std::string sql = std::string(hitColumns) + "FROM annotations a\nLEFT JOIN documents d ON d.fileId = a.fileId\n";
    std::vector<Value> values;
    if (scope) {
        sql += std::string("WHERE ") + scopeCondition;
        appendScope(values, *scope);
    }
    sql += byPaperOrder;
    values.push_back(boundLimit(limit));
    std::vector<LibraryAnnotationHit> hits;
    try {
        for (const Row& row : db->query(sql, values))
            if (auto hit = hitOf(row, false, "")) hits.push_back(std::move(*hit));
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    return hits;
}

std::vector<LibraryAnnotationHit> LibraryIndex::searchAnnotations(const std::string& query,
                                                                  const std::optional<AnnotationScope>& scope,
                                                                  std::size_t limit) {
    MatchTerms terms = matchTerms(query);
    if ((!terms.expression && terms.literalTerms.empty()) || limit == 0) return {};
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    std::string sql;
    std::vector<Value> values;
    if (terms.literalTerms.empty()) {
        sql = std::string(hitColumns) +
              "FROM annotations_fts f\nJOIN annotations a ON a.id = f.rowid\n"
              "LEFT JOIN documents d ON d.fileId = a.fileId\nWHERE annotations_fts MATCH ?";
        values.push_back(*terms.expression);
        if (scope) {
            sql += std::string(" AND ") + scopeCondition;
            appendScope(values, *scope);
        }
        sql += "\nORDER BY bm25(annotations_fts), a.createdAt DESC\nLIMIT ?";
    } else {
        std::vector<std::string> conditions;
        if (terms.expression) {
            conditions.push_back(
                "a.id IN (SELECT rowid FROM annotations_fts WHERE annotations_fts MATCH ?)");
            values.push_back(*terms.expression);
        }
        for (const auto& term : terms.literalTerms) {
            conditions.push_back("instr(replace(replace(lower(COALESCE(a.text, '') || char(10) || "
                                 "COALESCE(a.comment, '') || char(10) || COALESCE(a.quote, '')), ' ', ''), "
                                 "char(12288), ''), ?) > 0");
            values.push_back(term);
        }
        if (scope) {
            conditions.push_back(scopeCondition);
            appendScope(values, *scope);
        }
        std::string joinedConditions;
        for (const auto& condition : conditions)
            joinedConditions += (joinedConditions.empty() ? "" : " AND ") + condition;
        sql = std::string(hitColumns) + "FROM annotations a\nLEFT JOIN documents d ON d.fileId = a.fileId\nWHERE " +
              joinedConditions + "\nORDER BY a.createdAt DESC\nLIMIT ?";
    }
    values.push_back(boundLimit(limit));
    std::vector<LibraryAnnotationHit> hits;
    try {
        for (const Row& row : db->query(sql, values))
            if (auto hit = hitOf(row, true, query)) hits.push_back(std::move(*hit));
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    return hits;
}

}  // namespace quillar

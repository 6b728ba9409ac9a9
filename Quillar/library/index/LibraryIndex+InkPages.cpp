// Recognised handwriting per inked page: the write, the stamps the handwriting indexer compares against, pruning of
// files without ink, and the search with its snippet rule. Matching uses the recogniser's match key on both sides,
// so case and white space never decide a match.
#include <limits>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/ocr/StrokeRecognizerBackend.h"

namespace quillar {

namespace {

using Row = LibraryIndexDatabase::Row;
using Value = LibraryIndexDatabase::Value;

constexpr std::size_t snippetLength = 120;
// Separates the text's key from the indexable part's, so no ordinary query matches across them.
constexpr const char* keySeparator = "\xEE\x80\x80";  // U+E000

std::optional<LibraryIndex::InkVariant> variantOf(const Row& row) {
    const auto* raw = std::get_if<std::string>(&row["variant"]);
    if (!raw) return std::nullopt;
    if (*raw == "pdf") return LibraryIndex::InkVariant::pdf;
    if (*raw == "reading") return LibraryIndex::InkVariant::reading;
    return std::nullopt;
}

std::optional<std::int64_t> integerOf(const Row& row, std::string_view column) {
    const Value& value = row[column];
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* real = std::get_if<double>(&value))
        if (*real > -9.2e18 && *real < 9.2e18) return std::int64_t(*real);
    return std::nullopt;
}

std::optional<std::string> textOf(const Row& row, std::string_view column) {
    if (const auto* text = std::get_if<std::string>(&row[column])) return *text;
    return std::nullopt;
}

bool isLineBreak(char32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::vector<std::string> nonEmptyLines(std::string_view text) {
    std::vector<std::string> lines;
    std::u16string current;
    auto flush = [&] {
        auto trimmed = trimmingWhitespaceAndNewlines(utf8(current));
        if (!trimmed.empty()) lines.push_back(std::move(trimmed));
        current.clear();
    };
    std::u16string wide = utf16(text);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (isLineBreak(wide[i])) {
            flush();
        } else {
            current.push_back(wide[i]);
        }
    }
    flush();
    return lines;
}

}  // namespace

std::string LibraryIndex::inkHitSnippet(std::string_view text, std::string_view query) {
    auto lines = nonEmptyLines(text);
    if (lines.empty()) return {};
    std::string key = StrokeRecognizerBackend::matchKey(query);
    const std::string* chosen = &lines.front();
    for (const auto& line : lines)
        if (StrokeRecognizerBackend::matchKey(line).find(key) != std::string::npos) {
            chosen = &line;
            break;
        }
    auto clusters = graphemes(*chosen);
    if (clusters.size() <= snippetLength) return *chosen;
    std::string cut;
    for (std::size_t i = 0; i < snippetLength; ++i) cut += clusters[i];
    return cut + "…";
}

void LibraryIndex::upsertInkPage(const InkPageRow& row) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return;
    auto optionalInteger = [](const std::optional<std::int64_t>& value) {
        return value ? Value(*value) : Value(LibraryIndexDatabase::Null{});
    };
    try {
        db->run("INSERT OR REPLACE INTO ink_pages (fileId, variant, pageKey, pdfPage, blockId, updatedAt, signature, "
                "text, searchText)\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {row.fileId, std::string(inkVariantRawValue(row.variant)), row.pageKey, optionalInteger(row.pdfPage),
                 row.blockId ? Value(*row.blockId) : Value(LibraryIndexDatabase::Null{}), row.updatedAt,
                 row.signature, row.text,
                 StrokeRecognizerBackend::matchKey(row.text) + keySeparator +
                     StrokeRecognizerBackend::matchKey(row.indexable)});
    } catch (const LibraryIndexDatabase::Error& error) {
        DiagnosticsLog::append("index", std::string("ink page failed: ") + error.what());
    }
}

std::map<LibraryIndex::InkPageKey, LibraryIndex::InkPageStamp> LibraryIndex::inkPageStamps(const std::string& fileId) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    std::map<InkPageKey, InkPageStamp> stamps;
    try {
        for (const Row& row : db->query(
                 "SELECT variant, pageKey, updatedAt, signature, pdfPage, blockId FROM ink_pages WHERE fileId = ?",
                 {fileId})) {
            auto variant = variantOf(row);
            auto pageKey = integerOf(row, "pageKey");
            if (!variant || !pageKey) continue;
            InkPageStamp stamp;
            const Value& updatedAt = row["updatedAt"];
            if (const auto* real = std::get_if<double>(&updatedAt)) stamp.updatedAt = *real;
            if (const auto* integer = std::get_if<std::int64_t>(&updatedAt)) stamp.updatedAt = double(*integer);
            stamp.signature = textOf(row, "signature").value_or("");
            stamp.pdfPage = integerOf(row, "pdfPage");
            stamp.blockId = textOf(row, "blockId");
            stamps[{*variant, *pageKey}] = std::move(stamp);
        }
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    return stamps;
}

void LibraryIndex::pruneInkPages(const std::set<std::string>& keep) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return;
    try {
        std::vector<Value> gone;
        std::string placeholders;
        for (const Row& row : db->query("SELECT DISTINCT fileId FROM ink_pages")) {
            auto fileId = textOf(row, "fileId");
            if (!fileId || keep.contains(*fileId)) continue;
            placeholders += gone.empty() ? "?" : ",?";
            gone.push_back(*fileId);
        }
        if (gone.empty()) return;
        db->run("DELETE FROM ink_pages WHERE fileId IN (" + placeholders + ")", gone);
    } catch (const LibraryIndexDatabase::Error&) {
        // Pruning is retried on the next pass.
    }
}

std::vector<LibraryIndex::InkHit> LibraryIndex::searchInkPages(const std::string& query,
                                                              const std::optional<std::string>& fileId,
                                                              std::optional<InkVariant> variant, std::size_t limit) {
    std::string key = StrokeRecognizerBackend::matchKey(query);
    if (key.empty() || limit == 0) return {};
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    std::string sql = "SELECT fileId, variant, pageKey, pdfPage, blockId, text FROM ink_pages WHERE instr(searchText, ?) > 0";
    std::vector<Value> values{key};
    if (fileId) {
        sql += " AND fileId = ?";
        values.push_back(*fileId);
    }
    if (variant) {
        sql += " AND variant = ?";
        values.push_back(std::string(inkVariantRawValue(*variant)));
    }
    sql += " ORDER BY fileId, variant, COALESCE(pdfPage, pageKey), pageKey LIMIT ?";
    values.push_back(std::int64_t(std::min<std::size_t>(limit, std::size_t(std::numeric_limits<std::int64_t>::max()))));
    std::vector<InkHit> hits;
    try {
        for (const Row& row : db->query(sql, values)) {
            auto rowFileId = textOf(row, "fileId");
            auto rowVariant = variantOf(row);
            auto pageKey = integerOf(row, "pageKey");
            if (!rowFileId || !rowVariant || !pageKey) continue;
            hits.push_back({*rowFileId, *rowVariant, *pageKey, integerOf(row, "pdfPage"), textOf(row, "blockId"),
                            inkHitSnippet(textOf(row, "text").value_or(""), query)});
        }
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    return hits;
}

}  // namespace quillar

// How papers, their structure blocks and the user's annotations enter the index. Each paper's rows are replaced as a
// whole inside one transaction, so a reader never sees half a paper.
#include <algorithm>
#include <bit>
#include <chrono>

#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/text/TextJoining.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/ink/StableBlockIDs.h"
#include "Quillar/library/index/BlockSearchStatements.h"
#include "Quillar/library/index/IndexTextUtilities.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/structure/store/DocumentASTStore.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

using Value = LibraryIndexDatabase::Value;
using Null = LibraryIndexDatabase::Null;

constexpr const char* sectionSeparator = "\x1F";  // U+001F unit separator

Value textOrNull(const std::optional<std::string>& text) {
    if (text) return *text;
    return Null{};
}

Value realOrNull(std::optional<double> value) {
    if (value) return *value;
    return Null{};
}

double secondsSince1970(TimePoint time) { return millisecondsSince1970(time) / 1000.0; }

double now() { return secondsSince1970(Clock::shared().now()); }

bool entersBlockSearch(DocumentBlockKind kind) {
    return kind == DocumentBlockKind::heading || kind == DocumentBlockKind::paragraph ||
           kind == DocumentBlockKind::caption;
}

// When the file was last written; far in the future when that cannot be read, so the file counts as changed.
TimePoint modificationDate(const fs::path& file) {
    std::error_code error;
    auto written = fs::last_write_time(file, error);
    if (error) return TimePoint::max();
    return std::chrono::time_point_cast<Duration>(std::chrono::file_clock::to_sys(written));
}

constexpr std::string_view upsertDocumentSQL =
    "INSERT INTO documents (fileId, documentId, groupId, contentSha1, title, authors, year, doi, arxiv, "
    "structureIndexedAt, annotationsIndexedAt)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT(fileId) DO UPDATE SET\n"
    "documentId = COALESCE(excluded.documentId, documents.documentId),\n"
    "groupId = COALESCE(excluded.groupId, documents.groupId),\n"
    "contentSha1 = COALESCE(excluded.contentSha1, documents.contentSha1),\n"
    "title = COALESCE(excluded.title, documents.title),\n"
    "authors = COALESCE(excluded.authors, documents.authors),\n"
    "year = COALESCE(excluded.year, documents.year),\n"
    "doi = COALESCE(excluded.doi, documents.doi),\n"
    "arxiv = COALESCE(excluded.arxiv, documents.arxiv),\n"
    "structureIndexedAt = COALESCE(excluded.structureIndexedAt, documents.structureIndexedAt),\n"
    "annotationsIndexedAt = COALESCE(excluded.annotationsIndexedAt, documents.annotationsIndexedAt)";

constexpr std::string_view insertBlockSQL =
    "INSERT INTO blocks (fileId, blockId, kind, ordinal, sectionPath, text, normalizedText, fingerprint, page)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)\nRETURNING id";

constexpr std::string_view insertAnnotationSQL =
    "INSERT INTO annotations (annotationId, fileId, kind, page, blockId, sectionPath, quote, text, comment, color, "
    "createdAt)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

}  // namespace

// ---- statements

void LibraryIndex::upsertDocument(LibraryIndexDatabase& db, const std::string& fileId,
                                  const std::optional<RemoteDocument>& document,
                                  const std::optional<std::string>& contentSha1, std::optional<double> structureIndexedAt,
                                  std::optional<double> annotationsIndexedAt) {
    Value documentId = Null{}, groupId = Null{}, title = Null{}, authors = Null{}, year = Null{}, doi = Null{},
          arxiv = Null{};
    if (document) {
        documentId = document->id;
        groupId = textOrNull(document->groupID);
        title = document->title;
        authors = joined(document->authors, "; ");
        if (document->year) year = *document->year;
        doi = textOrNull(document->doi);
        arxiv = textOrNull(document->arxiv);
    }
    db.run(upsertDocumentSQL, {fileId, documentId, groupId, textOrNull(contentSha1), title, authors, year, doi, arxiv,
                               realOrNull(structureIndexedAt), realOrNull(annotationsIndexedAt)});
}

void LibraryIndex::replaceBlocks(LibraryIndexDatabase& db, const std::string& fileId,
                                 const std::optional<RemoteDocument>& document,
                                 const std::optional<std::string>& contentSha1, const DocumentAST& ast, double now) {
    upsertDocument(db, fileId, document, contentSha1, now, std::nullopt);
    db.run(blocksearch::deleteSearchRowsOfFile, {fileId});
    db.run("DELETE FROM blocks WHERE fileId = ?", {fileId});
    for (std::size_t ordinal = 0; ordinal < ast.blocks.size(); ++ordinal) {
        const DocumentBlock& block = ast.blocks[ordinal];
        std::string text = removingCombiningGraphemeJoiners(block.text.value_or(""));
        std::string normalized = text.empty() ? std::string() : normalizedBlockText(text);
        Value fingerprint = Null{};
        if (block.fingerprint) fingerprint = std::bit_cast<std::int64_t>(*block.fingerprint);
        std::int64_t page = block.quads.empty() ? 0 : block.quads.front().page;
        auto inserted = db.query(insertBlockSQL, {fileId, block.id, std::string(rawValue(block.kind)),
                                                  std::int64_t(ordinal), joined(block.sectionPath, sectionSeparator),
                                                  text, normalized, fingerprint, page});
        if (text.empty() || !entersBlockSearch(block.kind)) continue;
        const auto* id = inserted.empty() ? nullptr : std::get_if<std::int64_t>(&inserted.front()["id"]);
        if (!id) throw LibraryIndexDatabase::Error(1 /* SQLITE_ERROR */, "block inserted without an id");
        db.run("INSERT INTO blocks_fts (rowid, fileId, blockId, text) VALUES (?, ?, ?, ?)",
               {*id, fileId, block.id, text});
    }
    db.run("DELETE FROM embeddings WHERE fileId = ? AND blockId NOT IN (SELECT blockId FROM blocks WHERE fileId = ?)",
           {fileId, fileId});
}

void LibraryIndex::writeAnnotations(LibraryIndexDatabase& db, const std::string& fileId,
                                    const std::optional<RemoteDocument>& document,
                                    const std::vector<TextAnnotation>& annotations, double now,
                                    std::vector<std::pair<std::string, std::string>>& skipped) {
    upsertDocument(db, fileId, document, std::nullopt, std::nullopt, now);
    db.run("DELETE FROM annotations_fts WHERE annotationId IN (SELECT annotationId FROM annotations WHERE fileId = ?)",
           {fileId});
    db.run("DELETE FROM annotations WHERE fileId = ?", {fileId});
    for (const TextAnnotation& annotation : annotations) {
        // Ids are unique across the whole index. One that is already there (a sidecar copied to another paper, or
        // repeated in this one) is left out instead of failing the paper's whole write.
        auto holders = db.query("SELECT fileId FROM annotations WHERE annotationId = ?", {annotation.id});
        if (!holders.empty()) {
            const auto* holder = std::get_if<std::string>(&holders.front()["fileId"]);
            skipped.emplace_back(annotation.id, holder ? *holder : std::string());
            continue;
        }
        std::optional<std::string> quote;
        if (annotation.anchor && annotation.anchor->quote)
            quote = removingCombiningGraphemeJoiners(annotation.anchor->quote->exact);
        std::int64_t page = annotation.positions.empty() ? 1 : annotation.positions.front().page;
        Value blockId = Null{};
        std::string sectionPath;
        if (annotation.anchor) {
            blockId = annotation.anchor->blockID;
            sectionPath = joined(annotation.anchor->sectionPath, sectionSeparator);
        }
        auto comment = annotation.trimmedComment();
        db.run(insertAnnotationSQL,
               {annotation.id, fileId, std::string(rawValue(annotation.kind)), page, blockId, sectionPath,
                textOrNull(quote), textOrNull(annotation.text), textOrNull(comment), annotation.color.hexString(),
                secondsSince1970(annotation.createdAt)});
        db.run("INSERT INTO annotations_fts (annotationId, text, comment, quote) VALUES (?, ?, ?, ?)",
               {annotation.id, annotation.text.value_or(""), comment.value_or(""), quote.value_or("")});
    }
}

// ---- operations

void LibraryIndex::writeStructure(const std::string& fileId, const std::optional<RemoteDocument>& document,
                                  const std::optional<std::string>& contentSha1, const DocumentAST& ast) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return;
    double stamp = now();
    try {
        writeTransaction(*db, [&] { replaceBlocks(*db, fileId, document, contentSha1, ast, stamp); });
    } catch (const std::exception& error) {
        DiagnosticsLog::append("index", std::string("structure failed: ") + error.what());
    }
}

void LibraryIndex::writeBlocks(const std::string& fileId, const std::optional<RemoteDocument>& document,
                               const std::optional<std::string>& contentSha1, const DocumentAST& ast) {
    writeStructure(fileId, document, contentSha1, ast);
}

bool LibraryIndex::countBlocks(const std::string& fileId) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return false;
    try {
        return db->queryInteger("SELECT COUNT(*) FROM blocks WHERE fileId = ?", {fileId}) > 0;
    } catch (const LibraryIndexDatabase::Error&) {
        return false;
    }
}

bool LibraryIndex::holdsStructure(const std::string& fileId, const std::string& contentSha1,
                                  const std::vector<std::string>& blockIds) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return false;
    try {
        auto stamp = db->query("SELECT contentSha1 FROM documents WHERE fileId = ?", {fileId});
        if (stamp.size() != 1) return false;
        const auto* indexedSha1 = std::get_if<std::string>(&stamp.front()["contentSha1"]);
        if (!indexedSha1 || *indexedSha1 != contentSha1) return false;
        auto rows = db->query("SELECT blockId FROM blocks WHERE fileId = ? ORDER BY ordinal", {fileId});
        if (rows.size() != blockIds.size()) return false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto* id = std::get_if<std::string>(&rows[i]["blockId"]);
            if (!id || *id != blockIds[i]) return false;
        }
        return true;
    } catch (const LibraryIndexDatabase::Error&) {
        return false;
    }
}

void LibraryIndex::replaceAnnotations(const std::string& fileId, const std::vector<TextAnnotation>& annotations,
                                      const std::optional<RemoteDocument>& document) {
    std::optional<RemoteDocument> described = document ? document : sources_.storedDocument(fileId);
    std::vector<TextAnnotation> live;
    std::copy_if(annotations.begin(), annotations.end(), std::back_inserter(live),
                 [](const TextAnnotation& annotation) { return annotation.isLive(); });
    std::vector<std::pair<std::string, std::string>> skipped;
    {
        std::lock_guard lock(mutex_);
        auto db = openDatabase();
        if (!db) return;
        double stamp = now();
        try {
            writeTransaction(*db, [&] {
                skipped.clear();
                writeAnnotations(*db, fileId, described, live, stamp, skipped);
            });
        } catch (const std::exception& error) {
            DiagnosticsLog::append("index", std::string("annotations failed: ") + error.what());
            return;
        }
    }
    for (const auto& [annotationId, holder] : skipped)
        DiagnosticsLog::append("index", "annotation skipped · id already indexed id=" + annotationId + " file=" +
                                            fileId + " holder=" + holder);
}

std::optional<TimePoint> LibraryIndex::annotationsIndexedAt(const std::string& fileId) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return std::nullopt;
    try {
        auto rows = db->query("SELECT annotationsIndexedAt FROM documents WHERE fileId = ?", {fileId});
        if (rows.empty()) return std::nullopt;
        const Value& stamp = rows.front()["annotationsIndexedAt"];
        if (const auto* real = std::get_if<double>(&stamp)) return timePointFromMilliseconds(*real * 1000.0);
        if (const auto* integer = std::get_if<std::int64_t>(&stamp))
            return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::seconds(*integer)));
        return std::nullopt;
    } catch (const LibraryIndexDatabase::Error&) {
        return std::nullopt;
    }
}

LibraryIndex::CatchUpCounts LibraryIndex::indexStructure() {
    CatchUpCounts counts;
    for (const LibraryIndexSources::Sidecar& sidecar : sources_.sidecars()) {
        TimePoint modified = modificationDate(sidecar.annotationURL);
        auto indexed = annotationsIndexedAt(sidecar.fileId);
        if (!indexed || *indexed < modified) {
            if (auto annotations = sources_.sidecarAnnotations(sidecar.annotationURL)) {
                replaceAnnotations(sidecar.fileId, *annotations);
                ++counts.annotationFiles;
            }
        }
        if (countBlocks(sidecar.fileId)) continue;
        // The file id names files on disk from here on; one from a foreign sidecar might point anywhere.
        if (!isSafePathComponent(sidecar.fileId)) continue;
        auto contentSha1 = sources_.contentSha1(sidecar.fileId);
        if (!contentSha1) continue;
        auto ast = DocumentASTStore::load(*contentSha1, sidecar.fileId,
                                          DocumentASTStore::structureFolder(AccountDataRoot::activeRoot()));
        if (!ast) continue;
        writeStructure(sidecar.fileId, sources_.storedDocument(sidecar.fileId), contentSha1, *ast);
        ++counts.structures;
    }
    return counts;
}

}  // namespace quillar

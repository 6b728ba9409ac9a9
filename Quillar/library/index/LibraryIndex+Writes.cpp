// How papers, their structure blocks and the user's annotations enter the index. Each paper's rows are replaced as a
// whole inside one transaction, so a reader never sees half a paper.
#include <algorithm>
#include <bit>
#include <chrono>
#include <exception>
#include <thread>

#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/text/TextJoining.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/ink/StableBlockIDs.h"
#include "Quillar/library/index/BlockRanking.h"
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
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

constexpr const char* mergeSearchTablesScript =
    "INSERT INTO blocks_fts (blocks_fts) VALUES ('optimize');\n"
    "INSERT INTO annotations_fts (annotations_fts) VALUES ('optimize');";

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
                                 const std::optional<std::string>& contentSha1, const DocumentAST& ast,
                                 const std::vector<PreparedBlock>& prepared, double now,
                                 std::vector<std::int64_t>& added) {
    upsertDocument(db, fileId, document, contentSha1, now, std::nullopt);
    const auto earlier = db.query(blocksearch::searchRowsOfFile, {fileId});
    for (const auto& row : earlier) db.run(blocksearch::deleteSearchRow, {row["id"]});
    if (!earlier.empty()) db.run("DELETE FROM blocks WHERE fileId = ?", {fileId});
    std::vector<Value> row(9);
    for (std::size_t ordinal = 0; ordinal < ast.blocks.size(); ++ordinal) {
        const DocumentBlock& block = ast.blocks[ordinal];
        const PreparedBlock& texts = prepared[ordinal];
        row[0] = fileId;
        row[1] = block.id;
        row[2] = std::string(rawValue(block.kind));
        row[3] = std::int64_t(ordinal);
        row[4] = joined(block.sectionPath, sectionSeparator);
        row[5] = texts.text;
        row[6] = texts.normalized;
        row[7] = block.fingerprint ? Value(std::bit_cast<std::int64_t>(*block.fingerprint)) : Value(Null{});
        row[8] = std::int64_t(block.quads.empty() ? 0 : block.quads.front().page);
        db.run(insertBlockSQL, row);
        if (texts.text.empty() || !entersBlockSearch(block.kind)) continue;
        const std::int64_t id = db.lastInsertRowid();
        db.run("INSERT INTO blocks_fts (rowid, text) VALUES (?, ?)", {id, row[5]});
        added.push_back(id);
    }
    if (db.queryInteger("SELECT EXISTS (SELECT 1 FROM embeddings WHERE fileId = ?)", {fileId}) != 0)
        db.run("DELETE FROM embeddings WHERE fileId = ? AND blockId NOT IN (SELECT blockId FROM blocks WHERE fileId = ?)",
               {fileId, fileId});
}

void LibraryIndex::writeAnnotations(LibraryIndexDatabase& db, const std::string& fileId,
                                    const std::optional<RemoteDocument>& document,
                                    const std::vector<TextAnnotation>& annotations, double now,
                                    std::vector<std::pair<std::string, std::string>>& skipped) {
    upsertDocument(db, fileId, document, std::nullopt, std::nullopt, now);
    // Row by row, for the reason the blocks' search rows go so (BlockSearchStatements.h).
    const auto earlier = db.query("SELECT id FROM annotations WHERE fileId = ?", {fileId});
    for (const auto& row : earlier) db.run("DELETE FROM annotations_fts WHERE rowid = ?", {row["id"]});
    if (!earlier.empty()) db.run("DELETE FROM annotations WHERE fileId = ?", {fileId});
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
        db.run("INSERT INTO annotations_fts (rowid, text, comment, quote) VALUES (?, ?, ?, ?)",
               {db.lastInsertRowid(), annotation.text.value_or(""), comment.value_or(""), quote.value_or("")});
    }
}

// ---- operations

// A large batch is spread over a few threads, each with a tokenizer of its own.
void LibraryIndex::prepareBlocks(std::vector<PaperRows>& papers, BlockRanking& ranking,
                                 std::vector<std::vector<PreparedBlock>>& prepared, BlockRanking::Words& words) {
    constexpr std::size_t blocksPerThread = 2048;
    constexpr std::size_t mostThreads = 4;
    std::size_t total = 0;
    for (const auto& paper : papers)
        if (paper.structure) total += paper.structure->blocks.size();
    const std::size_t threads = std::clamp<std::size_t>(
        std::min<std::size_t>(mostThreads, std::max(1u, std::thread::hardware_concurrency())), 1,
        total / blocksPerThread + 1);
    auto work = [&](std::size_t from, std::size_t to, BlockRanking::WordReader& reader, BlockRanking::Words& into) {
        for (std::size_t i = from; i < to; ++i) {
            if (!papers[i].structure) continue;
            auto& out = prepared[i];
            for (const DocumentBlock& block : papers[i].structure->blocks) {
                PreparedBlock texts;
                texts.text = removingCombiningGraphemeJoiners(block.text.value_or(""));
                if (!texts.text.empty()) {
                    texts.normalized = normalizedBlockText(texts.text);
                    if (entersBlockSearch(block.kind)) reader.collect(texts.text, into);
                }
                out.push_back(std::move(texts));
            }
        }
    };
    // Contiguous runs of papers with about the same number of blocks each.
    std::vector<std::size_t> bounds{0};
    std::size_t counted = 0;
    for (std::size_t i = 0; i < papers.size(); ++i) {
        if (papers[i].structure) counted += papers[i].structure->blocks.size();
        if (bounds.size() < threads && counted * threads >= total * bounds.size()) bounds.push_back(i + 1);
    }
    while (bounds.size() <= threads) bounds.push_back(papers.size());
    bounds.back() = papers.size();

    std::vector<std::unique_ptr<BlockRanking::WordReader>> readers;
    for (std::size_t t = 0; t < threads; ++t) readers.push_back(ranking.wordReader());
    std::vector<BlockRanking::Words> found(threads);
    std::vector<std::exception_ptr> failures(threads);
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&, t] {
            try {
                work(bounds[t], bounds[t + 1], *readers[t], found[t]);
            } catch (...) {
                failures[t] = std::current_exception();
            }
        });
    try {
        work(bounds[0], bounds[1], *readers[0], found[0]);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (auto& helper : helpers) helper.join();
    for (const auto& failure : failures)
        if (failure) std::rethrow_exception(failure);
    words = std::move(found[0]);
    for (std::size_t t = 1; t < threads; ++t) words.merge(found[t]);
}

void LibraryIndex::writeRows(std::vector<PaperRows> papers) {
    const bool writesBlocks = std::any_of(papers.begin(), papers.end(), [](const PaperRows& p) { return p.structure; });
    std::vector<std::vector<PreparedBlock>> prepared(papers.size());
    BlockRanking::Words words;  // of every paper's blocks (also of one that fails: a longer list is harmless)
    if (writesBlocks) {
        std::shared_ptr<LibraryIndexDatabase> held;  // keeps the connection and its tokenizer open meanwhile
        BlockRanking* ranking = nullptr;
        {
            std::lock_guard lock(mutex_);
            held = openDatabase();
            ranking = ranking_;
        }
        if (!held) return;
        try {
            prepareBlocks(papers, *ranking, prepared, words);
            for (std::size_t i = 0; i < papers.size(); ++i) papers[i].prepared = &prepared[i];
        } catch (const std::exception& error) {
            // Without their words the blocks cannot be searched: none are written, the annotations still are.
            for (auto& paper : papers)
                if (paper.structure) DiagnosticsLog::append("index", std::string("structure failed: ") + error.what());
            for (auto& paper : papers) paper.structure = nullptr;
            std::erase_if(papers, [](const PaperRows& paper) { return !paper.live; });
        }
    }

    std::vector<std::string> failures;                        // diagnostics lines, written once unlocked
    std::vector<std::pair<std::string, std::string>> skipped;  // annotation id and the paper that holds it
    std::vector<std::string> skippedIn;                       // the paper each skipped id was meant for
    {
        std::lock_guard lock(mutex_);
        auto db = openDatabase();
        if (!db) return;
        BlockRanking* ranking = ranking_;
        const double stamp = now();
        bool wordsStored = false;
        // One transaction over some of the papers; throws its failure, after which nothing of it is written.
        auto write = [&](std::size_t from, std::size_t to) {
            const bool blocks = std::any_of(papers.begin() + std::ptrdiff_t(from), papers.begin() + std::ptrdiff_t(to),
                                            [](const PaperRows& p) { return p.structure; });
            std::int64_t generation = 0;
            std::vector<std::int64_t> added;  // full-text rowids of the blocks written
            const std::size_t skippedBefore = skipped.size();
            bool committed = false;
            try {
                committed = writeTransaction(*db, [&] {
                    added.clear();
                    skipped.resize(skippedBefore);
                    skippedIn.resize(skippedBefore);
                    if (blocks) generation = BlockRanking::advanceGeneration(*db);
                    for (std::size_t i = from; i < to; ++i) {
                        const PaperRows& paper = papers[i];
                        if (paper.structure)
                            replaceBlocks(*db, *paper.fileId, *paper.document, *paper.contentSha1, *paper.structure,
                                          *paper.prepared, stamp, added);
                        if (paper.live) {
                            writeAnnotations(*db, *paper.fileId, *paper.document, *paper.live, stamp, skipped);
                            skippedIn.resize(skipped.size(), *paper.fileId);
                        }
                    }
                    if (blocks && !wordsStored) BlockRanking::storeWords(*db, words);
                });
            } catch (...) {
                skipped.resize(skippedBefore);
                skippedIn.resize(skippedBefore);
                throw;
            }
            if (committed && blocks) {
                wordsStored = true;
                ranking->noteCommitted(generation, added);
            }
        };
        auto failed = [&](const PaperRows& paper, const std::exception& error) {
            if (paper.structure) failures.push_back(std::string("structure failed: ") + error.what());
            if (paper.live) failures.push_back(std::string("annotations failed: ") + error.what());
        };
        try {
            write(0, papers.size());
        } catch (const std::exception& error) {
            if (papers.size() == 1) {
                failed(papers.front(), error);
            } else {
                for (std::size_t i = 0; i < papers.size(); ++i) {
                    try {
                        write(i, i + 1);
                    } catch (const std::exception& paperError) {
                        failed(papers[i], paperError);
                    }
                }
            }
        }
    }
    for (const auto& line : failures) DiagnosticsLog::append("index", line);
    for (std::size_t i = 0; i < skipped.size(); ++i)
        DiagnosticsLog::append("index", "annotation skipped · id already indexed id=" + skipped[i].first + " file=" +
                                            skippedIn[i] + " holder=" + skipped[i].second);
}

void LibraryIndex::writePapers(std::vector<PaperWrite> papers) {
    std::vector<std::optional<std::vector<TextAnnotation>>> live(papers.size());
    for (std::size_t i = 0; i < papers.size(); ++i) {
        PaperWrite& paper = papers[i];
        if (!paper.annotations) continue;
        live[i].emplace();
        std::copy_if(paper.annotations->begin(), paper.annotations->end(), std::back_inserter(*live[i]),
                     [](const TextAnnotation& annotation) { return annotation.isLive(); });
    }
    // Annotations without a document are described by the catalogue's; looked up before the lock is taken.
    std::vector<std::optional<RemoteDocument>> described(papers.size());
    for (std::size_t i = 0; i < papers.size(); ++i)
        if (papers[i].annotations && !papers[i].document) described[i] = sources_.storedDocument(papers[i].fileId);
    std::vector<PaperRows> rows;
    rows.reserve(papers.size() * 2);
    for (std::size_t i = 0; i < papers.size(); ++i) {
        const PaperWrite& paper = papers[i];
        if (paper.structure)
            rows.push_back({&paper.fileId, &paper.document, &paper.contentSha1, &*paper.structure, nullptr});
        if (live[i]) {
            static const std::optional<std::string> noContentSha1;
            rows.push_back({&paper.fileId, paper.document ? &paper.document : &described[i], &noContentSha1, nullptr,
                            &*live[i]});
        }
    }
    writeRows(std::move(rows));
}

void LibraryIndex::mergeSearchTables() {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return;
    try {
        writeTransaction(*db, [&] { db->execute(mergeSearchTablesScript); });
    } catch (const std::exception& error) {
        DiagnosticsLog::append("index", std::string("merge failed: ") + error.what());
    }
}

void LibraryIndex::writeBlocks(const std::string& fileId, const std::optional<RemoteDocument>& document,
                               const std::optional<std::string>& contentSha1, const DocumentAST& ast) {
    writeRows({{&fileId, &document, &contentSha1, &ast, nullptr}});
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
    static const std::optional<std::string> noContentSha1;
    writeRows({{&fileId, &described, &noContentSha1, nullptr, &live}});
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
    std::vector<PaperWrite> batch;
    std::set<std::string> inBatch;
    std::size_t batches = 0;
    auto flush = [&] {
        writePapers(std::move(batch));
        batch.clear();
        inBatch.clear();
        ++batches;
    };
    for (const LibraryIndexSources::Sidecar& sidecar : sources_.sidecars()) {
        // A file met again decides on what its first sidecar wrote.
        if (inBatch.contains(sidecar.fileId)) flush();
        PaperWrite paper;
        paper.fileId = sidecar.fileId;
        TimePoint modified = modificationDate(sidecar.annotationURL);
        auto indexed = annotationsIndexedAt(sidecar.fileId);
        if (!indexed || *indexed < modified) {
            if ((paper.annotations = sources_.sidecarAnnotations(sidecar.annotationURL))) ++counts.annotationFiles;
        }
        // The file id names files on disk from here on; one from a foreign sidecar might point anywhere.
        if (!countBlocks(sidecar.fileId) && isSafePathComponent(sidecar.fileId)) {
            if (auto contentSha1 = sources_.contentSha1(sidecar.fileId)) {
                paper.structure = DocumentASTStore::load(*contentSha1, sidecar.fileId,
                                                         DocumentASTStore::structureFolder(AccountDataRoot::activeRoot()));
                if (paper.structure) {
                    paper.contentSha1 = contentSha1;
                    paper.document = sources_.storedDocument(sidecar.fileId);
                    ++counts.structures;
                }
            }
        }
        if (!paper.annotations && !paper.structure) continue;
        inBatch.insert(paper.fileId);
        batch.push_back(std::move(paper));
        if (batch.size() >= catchUpBatch) flush();
    }
    if (!batch.empty()) flush();
    if (batches > 1) mergeSearchTables();
    return counts;
}

}  // namespace quillar

// One sentence embedding per eligible block and model: which blocks still need one, storing a batch, and the byte
// layout of a stored vector.
#include <bit>
#include <cstring>
#include <limits>

#include "Quillar/library/index/LibraryIndex.h"

namespace quillar {

static_assert(std::endian::native == std::endian::little,
              "stored vectors are little-endian floats, copied as they lie in memory");
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

LibraryIndexDatabase::Blob LibraryIndex::vectorBlob(const std::vector<float>& vector) {
    LibraryIndexDatabase::Blob blob(vector.size() * sizeof(float));
    if (!blob.empty()) std::memcpy(blob.data(), vector.data(), blob.size());
    return blob;
}

std::vector<float> LibraryIndex::vectorFromBlob(const LibraryIndexDatabase::Blob& blob) {
    std::vector<float> vector(blob.size() / sizeof(float));
    if (!vector.empty()) std::memcpy(vector.data(), blob.data(), vector.size() * sizeof(float));
    return vector;
}

std::vector<LibraryIndex::PendingBlock> LibraryIndex::blocksMissingEmbeddings(const std::string& model,
                                                                              std::size_t limit) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return {};
    auto boundLimit = std::int64_t(std::min<std::size_t>(limit, std::numeric_limits<std::int64_t>::max()));
    std::vector<PendingBlock> pending;
    try {
        auto rows = db->query(
            "SELECT b.fileId, b.blockId, b.text FROM blocks b\n"
            "LEFT JOIN embeddings e ON e.fileId = b.fileId AND e.blockId = b.blockId AND e.model = ?\n"
            "WHERE e.blockId IS NULL AND b.kind IN ('paragraph', 'caption') AND length(b.text) >= 80\n"
            "ORDER BY length(b.text) DESC LIMIT ?",
            {model, boundLimit});
        for (const auto& row : rows) {
            const auto* fileId = std::get_if<std::string>(&row["fileId"]);
            const auto* blockId = std::get_if<std::string>(&row["blockId"]);
            const auto* text = std::get_if<std::string>(&row["text"]);
            if (fileId && blockId && text) pending.push_back({*fileId, *blockId, *text});
        }
    } catch (const LibraryIndexDatabase::Error&) {
        return {};
    }
    return pending;
}

void LibraryIndex::insertEmbedding(const std::vector<EmbeddingRow>& rows, LibraryIndexDatabase& db,
                                   const std::string& model) {
    for (const EmbeddingRow& row : rows)
        db.run("INSERT OR REPLACE INTO embeddings (fileId, blockId, model, dims, vector) VALUES (?, ?, ?, ?, ?)",
               {row.fileId, row.blockId, model, std::int64_t(row.vector.size()), vectorBlob(row.vector)});
}

void LibraryIndex::storeEmbeddings(const std::vector<EmbeddingRow>& rows, const std::string& model) {
    if (rows.empty()) return;
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return;
    try {
        writeTransaction(*db, [&] { insertEmbedding(rows, *db, model); });
    } catch (const std::exception&) {
        // The blocks stay pending and are offered again.
    }
}

void LibraryIndex::deleteEmbeddingsOfOtherModels(const std::string& model) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return;
    try {
        writeTransaction(*db, [&] { db->run("DELETE FROM embeddings WHERE model != ?", {model}); });
    } catch (const std::exception&) {
    }
}

std::int64_t LibraryIndex::embeddingCount(const std::string& model) {
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    if (!db) return 0;
    try {
        return db->queryInteger("SELECT COUNT(*) FROM embeddings WHERE model = ?", {model});
    } catch (const LibraryIndexDatabase::Error&) {
        return 0;
    }
}

}  // namespace quillar

#pragma once
// Statements over the blocks and their full-text rows that the index runs and its tests look into (their query
// plans), kept in one place so both see the same text.
#include <cstddef>
#include <string>

namespace quillar::blocksearch {

// A paper's full-text rows are found through its blocks' ids (the rowids of those rows) and removed one by one
// before the blocks themselves go. One statement over many of them would make the full-text tables write out
// everything a bulk write holds pending, at every paper.
inline constexpr const char* searchRowsOfFile = "SELECT id FROM blocks WHERE fileId = ?";
inline constexpr const char* deleteSearchRow = "DELETE FROM blocks_fts WHERE rowid = ?";

// The best full-text rows for a match expression, ranked by bm25 with ties in rowid order; binds the expression and
// the limit.
inline constexpr const char* rankedSearch =
    "SELECT rowid FROM blocks_fts WHERE blocks_fts MATCH ? ORDER BY bm25(blocks_fts), rowid LIMIT ?";

// The blocks of a JSON array of ids, in no particular order.
inline constexpr const char* blocksByID =
    "SELECT id, fileId, blockId, sectionPath, text, page FROM blocks WHERE id IN (SELECT value FROM json_each(?))";

// The block search with literal terms: paragraphs, headings and captions whose lower-cased text holds every term,
// and with a match expression also a full-text match, in file and reading order, one page of them. The full-text
// matches come as rowids, which are the blocks' ids, so each one leads straight to its block; no stored column of
// the full-text table is read. Binds the expression (when there is one), each term, then the limit.
inline std::string literalSearch(bool withExpression, std::size_t termCount) {
    std::string sql =
        "SELECT b.fileId, b.blockId, b.sectionPath, b.text, b.page\nFROM blocks b\n"
        "WHERE b.kind IN ('paragraph', 'heading', 'caption')";
    if (withExpression) sql += " AND b.id IN (SELECT rowid FROM blocks_fts WHERE blocks_fts MATCH ?)";
    for (std::size_t i = 0; i < termCount; ++i) sql += " AND instr(lower(b.text), ?) > 0";
    return sql + "\nORDER BY b.fileId, b.ordinal\nLIMIT ?";
}

}  // namespace quillar::blocksearch

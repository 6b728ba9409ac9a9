#pragma once
// Statements over the blocks and their full-text rows that the index runs and its tests look into (their query
// plans), kept in one place so both see the same text.
namespace quillar::blocksearch {

// Removes a paper's full-text rows, found through its blocks' ids (the rowids of those rows); binds the file id.
// Runs before the blocks themselves go.
inline constexpr const char* deleteSearchRowsOfFile =
    "DELETE FROM blocks_fts WHERE rowid IN (SELECT id FROM blocks WHERE fileId = ?)";

}  // namespace quillar::blocksearch

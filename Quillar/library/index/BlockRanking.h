#pragma once
// The block search's ranking, inside the blocks' full-text table: the best blocks for a query of prefix words, in
// the order bm25(blocks_fts) gives them (ties in rowid order), found without scoring row by row through SQL.
//
// A search word "w"* stands for every word of the index that starts with w; FTS5 finds such rows by merging the
// position lists of all those words into one in memory, and its bm25() then looks up each matching row's length in
// the table of row sizes. Here the words are spelled out from a list of the index's words (`blocks_words`, kept by
// the block writes, which tokenize their text as the full-text table does), each word's rows are read once through
// FTS5's phrase queries, and row lengths come from a copy of the size table kept in memory; the score is bm25's own
// arithmetic on the same counts, so the same rows come back in the same order.
//
// One ranking lives with one connection (installed once, freed with it) and is used under the index's lock. The
// kept row lengths belong to a "blocks generation" that every write of blocks moves on (in the same transaction);
// a search that finds another generation than its copy reads the lengths again, and the index's own writes bring
// the copy forward instead.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Quillar/library/index/LibraryIndexDatabase.h"

struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;
struct Fts5Context;
struct Fts5ExtensionApi;
struct fts5_api;
struct fts5_tokenizer;
struct Fts5Tokenizer;

namespace quillar {

class BlockRanking {
public:
    // Words looked up by view, so that a word met again costs no copy.
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
    };
    using Words = std::unordered_set<std::string, WordHash, std::equal_to<>>;

    // The most index words one search word may stand for before the full-text table ranks the query itself.
    static constexpr std::size_t maximumSpelledWords = 256;
    // Rowids from this on have no place in the kept lengths; such rows are looked up one by one.
    static constexpr std::int64_t maximumKeptRowid = std::int64_t(1) << 25;
    // A row of a phrase, and how often the row holds it.
    struct RowCount {
        std::int64_t rowid = 0;
        std::uint32_t count = 0;
    };

    // Installs the ranking on a connection whose schema holds blocks_fts and blocks_words; the connection owns it
    // from then on. A word list not marked complete is made from the blocks first. Throws LibraryIndexDatabase::Error.
    static BlockRanking& install(LibraryIndexDatabase& db);

    // The words the full-text table makes of a searched text, added to `into`.
    void collectWords(std::string_view text, Words& into);
    // A tokenizer of its own, for another thread to collect words with; used only while the connection is open.
    class WordReader {
    public:
        ~WordReader();
        WordReader(const WordReader&) = delete;
        WordReader& operator=(const WordReader&) = delete;
        void collect(std::string_view text, Words& into);

    private:
        friend class BlockRanking;
        WordReader() = default;
        const fts5_tokenizer* module_ = nullptr;
        Fts5Tokenizer* tokenizer_ = nullptr;
    };
    std::unique_ptr<WordReader> wordReader();
    // Adds words to the word list, inside the caller's write transaction.
    static void storeWords(LibraryIndexDatabase& db, const Words& words);

    // The rowids (block ids) of the best `limit` blocks for `expression` (words as "word"*, blank-separated, all
    // required), best first; none when the expression is not of that form, a word is not one index token, or a word
    // stands for too many index words: the caller then ranks with bm25() in SQL. Throws LibraryIndexDatabase::Error.
    std::optional<std::vector<std::int64_t>> best(std::string_view expression, std::size_t limit);
    // The expression with each prefix word spelled out, `("w" OR "ws" OR …) AND (…)`, which matches the same rows
    // without merging position lists; none where `best` would give none, and for a word no index word starts with.
    std::optional<std::string> spelledOut(std::string_view expression);

    // Moves the blocks generation on inside the caller's write transaction; answers the generation before.
    static std::int64_t advanceGeneration(LibraryIndexDatabase& db);
    // After the transaction that moved the generation on from `before` committed, with the full-text rowids it
    // added: a copy of the lengths at `before` takes them and stays current; any other copy is left to be read again.
    void noteCommitted(std::int64_t before, const std::vector<std::int64_t>& added);

    BlockRanking(const BlockRanking&) = delete;
    BlockRanking& operator=(const BlockRanking&) = delete;
    ~BlockRanking();

private:
    // The words of an expression, each as the index terms it stands for; none when not rankable here.
    struct Spelling {
        std::vector<std::vector<std::string>> words;
        bool matchesNothing = false;  // some word stands for no index word
    };
    // One row that holds every word, with its score.
    struct Candidate {
        std::int64_t rowid = 0;
        double score = 0;
    };

    explicit BlockRanking(LibraryIndexDatabase& db);
    void completeWords();
    std::optional<Spelling> spell(std::string_view expression);
    std::optional<std::string> tokenOf(std::string_view word);
    static std::string expressionOf(const Spelling& spelling);
    std::int64_t generation();
    void keepLengthsCurrent();
    // The row's length in tokens: kept, else read from the size table (and kept).
    std::uint32_t lengthOf(std::int64_t rowid);
    std::optional<std::uint32_t> readLength(std::int64_t rowid);
    void keepLength(std::int64_t rowid, std::uint32_t length);

    static void rankFunction(const Fts5ExtensionApi* api, Fts5Context* context, ::sqlite3_context* result, int,
                             ::sqlite3_value**);
    static void destroy(void* ranking);
    // Ranks the rows of the running query's phrases into `ranked_`; an SQLite result code.
    int rank(const Fts5ExtensionApi* api, Fts5Context* context);

    LibraryIndexDatabase& db_;
    fts5_api* fts5_ = nullptr;
    fts5_tokenizer* tokenizerModule_ = nullptr;
    void* tokenizerData_ = nullptr;
    std::unique_ptr<WordReader> reader_;  // this connection's own
    Fts5Tokenizer* tokenizer_ = nullptr;  // for queries
    sqlite3_stmt* terms_ = nullptr;    // listed words from a first one on, in order
    sqlite3_stmt* length_ = nullptr;   // one row's sizes
    sqlite3_stmt* trigger_ = nullptr;  // the query whose first row runs the ranking
    sqlite3_stmt* generation_ = nullptr;

    // Row lengths by rowid (0: not kept) and the generation they belong to.
    std::vector<std::uint32_t> lengths_;
    std::optional<std::int64_t> lengthsGeneration_;

    // The running search: the word of each phrase, the limit, and what it found.
    std::vector<std::size_t> wordOfPhrase_;
    std::size_t wordCount_ = 0;
    std::size_t limit_ = 0;
    bool ran_ = false;
    std::vector<std::int64_t> ranked_;
    // Working space kept between searches.
    std::vector<std::vector<RowCount>> rowsOfWord_;
    std::vector<std::vector<RowCount>> phraseRows_;
    std::vector<RowCount> scratch_;
    std::vector<Candidate> scored_;
};

}  // namespace quillar

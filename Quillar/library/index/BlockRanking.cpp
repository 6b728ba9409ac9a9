#include "Quillar/library/index/BlockRanking.h"

#include "Quillar/library/index/KeptStatementUse.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The scores must round exactly as the full-text table's own bm25() rounds them, so no multiply-add is fused.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace quillar {

namespace {

constexpr const char* rankFunctionName = "quillar_rank_blocks";
// The tokenizer of blocks_fts, as its definition names it.
constexpr const char* tokenizerName = "unicode61";
const char* const tokenizerArguments[] = {"remove_diacritics", "2"};

// bm25's constants, as FTS5 fixes them.
constexpr double k1 = 1.2;
constexpr double b = 0.75;

[[noreturn]] void throwFrom(sqlite3* db) { throw LibraryIndexDatabase::Error(sqlite3_errcode(db), sqlite3_errmsg(db)); }

sqlite3_stmt* prepared(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        throwFrom(db);
    }
    return statement;
}

// The total of the per-column token counts of a size-table entry: SQLite varints, most significant group first.
std::uint32_t totalOfSizes(const unsigned char* bytes, int count) {
    std::uint64_t total = 0;
    int at = 0;
    while (at < count) {
        std::uint64_t value = 0;
        for (int length = 0; at < count; ++length) {
            unsigned char byte = bytes[at++];
            if (length == 8) {
                value = (value << 8) | byte;
                break;
            }
            value = (value << 7) | (byte & 0x7f);
            if (!(byte & 0x80)) break;
        }
        total += value;
    }
    return std::uint32_t(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
}

// The words of "w1"* "w2"* …: each between quotes (which a word never holds) and followed by a star.
std::optional<std::vector<std::string_view>> prefixWords(std::string_view expression) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < expression.size()) {
        if (!words.empty()) {
            if (expression[at] != ' ') return std::nullopt;
            ++at;
        }
        if (at >= expression.size() || expression[at] != '"') return std::nullopt;
        std::size_t close = expression.find('"', at + 1);
        if (close == std::string_view::npos || close + 1 >= expression.size() || expression[close + 1] != '*')
            return std::nullopt;
        words.push_back(expression.substr(at + 1, close - at - 1));
        at = close + 2;
    }
    if (words.empty()) return std::nullopt;
    return words;
}

std::string quoted(const std::string& term) {
    std::string out = "\"";
    for (char c : term) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The rows of one phrase, in rowid order, with how often each holds it.
int visitRow(const Fts5ExtensionApi* api, Fts5Context* context, void* data) {
    int instances = 0;
    if (int result = api->xInstCount(context, &instances); result != SQLITE_OK) return result;
    static_cast<std::vector<BlockRanking::RowCount>*>(data)->push_back({api->xRowid(context), std::uint32_t(instances)});
    return SQLITE_OK;
}

// Two rowid-ordered lists as one, the counts of a row in both added.
void mergeInto(std::vector<BlockRanking::RowCount>& into, const std::vector<BlockRanking::RowCount>& more,
               std::vector<BlockRanking::RowCount>& scratch) {
    scratch.clear();
    scratch.reserve(into.size() + more.size());
    auto a = into.cbegin();
    auto b = more.cbegin();
    while (a != into.cend() && b != more.cend()) {
        if (a->rowid < b->rowid) scratch.push_back(*a++);
        else if (b->rowid < a->rowid) scratch.push_back(*b++);
        else {
            scratch.push_back({a->rowid, a->count + b->count});
            ++a;
            ++b;
        }
    }
    scratch.insert(scratch.end(), a, into.cend());
    scratch.insert(scratch.end(), b, more.cend());
    into.swap(scratch);
}

}  // namespace

BlockRanking& BlockRanking::install(LibraryIndexDatabase& db) {
    auto* ranking = new BlockRanking(db);
    try {
        sqlite3* handle = db.handle();
        sqlite3_stmt* lookup = prepared(handle, "SELECT fts5(?1)");
        sqlite3_bind_pointer(lookup, 1, &ranking->fts5_, "fts5_api_ptr", nullptr);
        sqlite3_step(lookup);
        sqlite3_finalize(lookup);
        if (!ranking->fts5_ || ranking->fts5_->iVersion < 2)
            throw LibraryIndexDatabase::Error(SQLITE_ERROR, "full-text extension unavailable");
        void* tokenizerData = nullptr;
        fts5_tokenizer module{};
        if (ranking->fts5_->xFindTokenizer(ranking->fts5_, tokenizerName, &tokenizerData, &module) != SQLITE_OK)
            throw LibraryIndexDatabase::Error(SQLITE_ERROR, "tokenizer unavailable");
        ranking->tokenizerModule_ = new fts5_tokenizer(module);
        ranking->tokenizerData_ = tokenizerData;
        if (module.xCreate(tokenizerData, const_cast<const char**>(tokenizerArguments), 2, &ranking->tokenizer_) !=
            SQLITE_OK)
            throw LibraryIndexDatabase::Error(SQLITE_ERROR, "tokenizer unavailable");
        ranking->reader_ = ranking->wordReader();
        ranking->terms_ = prepared(handle, "SELECT word FROM blocks_words WHERE word >= ?1 ORDER BY word");
        ranking->length_ = prepared(handle, "SELECT sz FROM blocks_fts_docsize WHERE id = ?1");
        ranking->generation_ =
            prepared(handle, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'blocksGeneration'");
    } catch (...) {
        delete ranking;
        throw;
    }
    // From here the connection owns the ranking and frees it when it closes.
    if (ranking->fts5_->xCreateFunction(ranking->fts5_, rankFunctionName, ranking, &BlockRanking::rankFunction,
                                        &BlockRanking::destroy) != SQLITE_OK) {
        delete ranking;
        throwFrom(db.handle());
    }
    ranking->completeWords();
    return *ranking;
}

void BlockRanking::completeWords() {
    if (db_.queryInteger("SELECT COUNT(*) FROM meta WHERE key = 'blocksWords' AND value = '1'") > 0) return;
    db_.transaction([&] {
        Words words;
        sqlite3_stmt* texts = prepared(db_.handle(), "SELECT text FROM blocks_fts");
        int result;
        while ((result = sqlite3_step(texts)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(texts, 0));
            if (text) collectWords(std::string_view(text, std::size_t(sqlite3_column_bytes(texts, 0))), words);
        }
        sqlite3_finalize(texts);
        if (result != SQLITE_DONE) throwFrom(db_.handle());
        storeWords(db_, words);
        db_.run("INSERT OR REPLACE INTO meta (key, value) VALUES ('blocksWords', '1')");
    });
}

std::unique_ptr<BlockRanking::WordReader> BlockRanking::wordReader() {
    std::unique_ptr<WordReader> reader(new WordReader());
    reader->module_ = tokenizerModule_;
    if (tokenizerModule_->xCreate(tokenizerData_, const_cast<const char**>(tokenizerArguments), 2,
                                  &reader->tokenizer_) != SQLITE_OK)
        throw LibraryIndexDatabase::Error(SQLITE_ERROR, "tokenizer unavailable");
    return reader;
}

BlockRanking::WordReader::~WordReader() {
    if (tokenizer_) module_->xDelete(tokenizer_);
}

void BlockRanking::WordReader::collect(std::string_view text, Words& into) {
    auto collect = [](void* words, int, const char* token, int length, int, int) -> int {
        // The full-text table cuts a longer token to this many bytes before it stores it.
        constexpr int longestStored = 32768;
        auto& into = *static_cast<Words*>(words);
        const std::string_view word(token, std::size_t(std::min(length, longestStored)));
        if (into.find(word) == into.end()) into.emplace(word);
        return SQLITE_OK;
    };
    if (text.empty()) return;
    if (module_->xTokenize(tokenizer_, &into, FTS5_TOKENIZE_DOCUMENT, text.data(),
                           int(std::min<std::size_t>(text.size(), INT32_MAX)), collect) != SQLITE_OK)
        throw LibraryIndexDatabase::Error(SQLITE_ERROR, "tokenizer failed");
}

void BlockRanking::collectWords(std::string_view text, Words& into) { reader_->collect(text, into); }

void BlockRanking::storeWords(LibraryIndexDatabase& db, const Words& words) {
    for (const std::string& word : words) db.run("INSERT OR IGNORE INTO blocks_words (word) VALUES (?)", {word});
}

BlockRanking::BlockRanking(LibraryIndexDatabase& db) : db_(db) {}

BlockRanking::~BlockRanking() {
    for (sqlite3_stmt* statement : {terms_, length_, trigger_, generation_}) sqlite3_finalize(statement);
    reader_.reset();
    if (tokenizer_ && tokenizerModule_) tokenizerModule_->xDelete(tokenizer_);
    delete tokenizerModule_;
}

void BlockRanking::destroy(void* ranking) { delete static_cast<BlockRanking*>(ranking); }

std::int64_t BlockRanking::advanceGeneration(LibraryIndexDatabase& db) {
    std::int64_t before =
        db.queryInteger("SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'blocksGeneration'");
    db.run("INSERT OR REPLACE INTO meta (key, value) VALUES ('blocksGeneration', ?)", {std::to_string(before + 1)});
    return before;
}

std::int64_t BlockRanking::generation() {
    KeptStatementUse use(generation_);
    int result = sqlite3_step(generation_);
    if (result == SQLITE_ROW) return sqlite3_column_int64(generation_, 0);
    if (result == SQLITE_DONE) return 0;
    throwFrom(db_.handle());
}

void BlockRanking::keepLengthsCurrent() {
    const std::int64_t current = generation();
    if (lengthsGeneration_ == current) return;
    lengths_.clear();
    sqlite3_stmt* all = prepared(db_.handle(), "SELECT id, sz FROM blocks_fts_docsize");
    int result;
    while ((result = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(all, 1));
        keepLength(sqlite3_column_int64(all, 0), bytes ? totalOfSizes(bytes, sqlite3_column_bytes(all, 1)) : 0);
    }
    sqlite3_finalize(all);
    if (result != SQLITE_DONE) {
        lengths_.clear();
        lengthsGeneration_.reset();
        throwFrom(db_.handle());
    }
    lengthsGeneration_ = current;
}

void BlockRanking::keepLength(std::int64_t rowid, std::uint32_t length) {
    if (rowid < 0 || rowid >= maximumKeptRowid) return;
    const auto row = std::size_t(rowid);
    if (lengths_.size() <= row) lengths_.resize(std::max(row + 1, lengths_.size() + lengths_.size() / 2), 0);
    lengths_[row] = length;
}

std::optional<std::uint32_t> BlockRanking::readLength(std::int64_t rowid) {
    KeptStatementUse use(length_);
    sqlite3_bind_int64(length_, 1, rowid);
    if (sqlite3_step(length_) != SQLITE_ROW) return std::nullopt;
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(length_, 0));
    return bytes ? totalOfSizes(bytes, sqlite3_column_bytes(length_, 0)) : 0;
}

std::uint32_t BlockRanking::lengthOf(std::int64_t rowid) {
    if (rowid >= 0 && std::size_t(rowid) < lengths_.size() && lengths_[std::size_t(rowid)] != 0)
        return lengths_[std::size_t(rowid)];
    // A row that holds a word has at least one token: none kept means not kept yet.
    std::uint32_t length = readLength(rowid).value_or(0);
    keepLength(rowid, length);
    return length;
}

void BlockRanking::noteCommitted(std::int64_t before, const std::vector<std::int64_t>& added) {
    if (lengthsGeneration_ != before) return;
    for (std::int64_t rowid : added)
        if (auto length = readLength(rowid)) keepLength(rowid, *length);
    lengthsGeneration_ = before + 1;
}

std::optional<std::string> BlockRanking::tokenOf(std::string_view word) {
    std::vector<std::string> tokens;
    auto collect = [](void* into, int flags, const char* token, int length, int, int) -> int {
        if (!(flags & FTS5_TOKEN_COLOCATED)) static_cast<std::vector<std::string>*>(into)->emplace_back(token, length);
        return SQLITE_OK;
    };
    if (word.size() > 1000) return std::nullopt;
    if (tokenizerModule_->xTokenize(tokenizer_, &tokens, FTS5_TOKENIZE_QUERY | FTS5_TOKENIZE_PREFIX, word.data(),
                                    int(word.size()), collect) != SQLITE_OK ||
        tokens.size() != 1 || tokens.front().empty())
        return std::nullopt;
    return tokens.front();
}

std::optional<BlockRanking::Spelling> BlockRanking::spell(std::string_view expression) {
    auto words = prefixWords(expression);
    if (!words) return std::nullopt;
    Spelling spelling;
    for (std::string_view word : *words) {
        auto token = tokenOf(word);
        if (!token) return std::nullopt;
        std::vector<std::string> terms;
        {
            KeptStatementUse use(terms_);
            sqlite3_bind_text(terms_, 1, token->data(), int(token->size()), SQLITE_STATIC);
            int result;
            while ((result = sqlite3_step(terms_)) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(terms_, 0));
                if (!text) throwFrom(db_.handle());
                std::string_view term(text, std::size_t(sqlite3_column_bytes(terms_, 0)));
                if (term.substr(0, token->size()) != *token) break;
                if (terms.size() == maximumSpelledWords) return std::nullopt;
                terms.emplace_back(term);
            }
            if (result != SQLITE_ROW && result != SQLITE_DONE) throwFrom(db_.handle());
        }
        if (terms.empty()) spelling.matchesNothing = true;
        spelling.words.push_back(std::move(terms));
    }
    return spelling;
}

std::string BlockRanking::expressionOf(const Spelling& spelling) {
    std::string expression;
    for (const auto& terms : spelling.words) {
        if (!expression.empty()) expression += " AND ";
        expression += "(";
        for (std::size_t i = 0; i < terms.size(); ++i) expression += (i ? " OR " : "") + quoted(terms[i]);
        expression += ")";
    }
    return expression;
}

std::optional<std::string> BlockRanking::spelledOut(std::string_view expression) {
    auto spelling = spell(expression);
    if (!spelling || spelling->matchesNothing) return std::nullopt;
    return expressionOf(*spelling);
}

std::optional<std::vector<std::int64_t>> BlockRanking::best(std::string_view expression, std::size_t limit) {
    auto spelling = spell(expression);
    if (!spelling) return std::nullopt;
    if (spelling->matchesNothing || limit == 0) return std::vector<std::int64_t>{};
    keepLengthsCurrent();

    if (!trigger_)
        trigger_ = prepared(db_.handle(),
                            "SELECT quillar_rank_blocks(blocks_fts) FROM blocks_fts WHERE blocks_fts MATCH ?1 LIMIT 1");
    const std::string spelled = expressionOf(*spelling);
    wordOfPhrase_.clear();
    for (std::size_t word = 0; word < spelling->words.size(); ++word)
        wordOfPhrase_.insert(wordOfPhrase_.end(), spelling->words[word].size(), word);
    wordCount_ = spelling->words.size();
    limit_ = limit;
    ran_ = false;
    ranked_.clear();
    bool fellBack = false;
    {
        KeptStatementUse use(trigger_);
        sqlite3_bind_text(trigger_, 1, spelled.data(), int(spelled.size()), SQLITE_STATIC);
        int result = sqlite3_step(trigger_);
        if (result == SQLITE_ROW) fellBack = sqlite3_column_type(trigger_, 0) == SQLITE_INTEGER;
        else if (result != SQLITE_DONE) throwFrom(db_.handle());
    }
    // Without a row holding every word the ranking never ran, and nothing is found.
    if (fellBack) return std::nullopt;
    return ranked_;
}

void BlockRanking::rankFunction(const Fts5ExtensionApi* api, Fts5Context* context, sqlite3_context* result, int,
                                sqlite3_value**) {
    auto* ranking = static_cast<BlockRanking*>(api->xUserData(context));
    if (ranking->ran_) {
        sqlite3_result_null(result);
        return;
    }
    ranking->ran_ = true;
    int code = ranking->rank(api, context);
    if (code == SQLITE_DONE) sqlite3_result_int(result, 1);  // ranked elsewhere: the caller falls back
    else if (code != SQLITE_OK) sqlite3_result_error_code(result, code);
    else sqlite3_result_null(result);
}

int BlockRanking::rank(const Fts5ExtensionApi* api, Fts5Context* context) {
    if (std::size_t(api->xPhraseCount(context)) != wordOfPhrase_.size()) return SQLITE_DONE;
    sqlite3_int64 rows = 0, tokens = 0;
    if (int code = api->xRowCount(context, &rows); code != SQLITE_OK) return code;
    if (int code = api->xColumnTotalSize(context, -1, &tokens); code != SQLITE_OK) return code;

    // Each word's rows: the rows of its phrases (one per index word it stands for) merged, the smaller lists
    // first, so that the largest is copied once.
    rowsOfWord_.resize(wordCount_);
    for (std::size_t phrase = 0, word = 0; word < wordCount_; ++word) {
        std::size_t phrases = 0;
        for (; phrase < wordOfPhrase_.size() && wordOfPhrase_[phrase] == word; ++phrase, ++phrases) {
            if (phraseRows_.size() <= phrases) phraseRows_.resize(phrases + 1);
            auto& list = phraseRows_[phrases];
            list.clear();
            if (int code = api->xQueryPhrase(context, int(phrase), &list, visitRow); code != SQLITE_OK) return code;
        }
        auto largest = std::max_element(phraseRows_.begin(), phraseRows_.begin() + std::ptrdiff_t(phrases),
                                        [](const auto& x, const auto& y) { return x.size() < y.size(); });
        auto& rows = rowsOfWord_[word];
        rows.clear();
        for (auto list = phraseRows_.begin(); list != phraseRows_.begin() + std::ptrdiff_t(phrases); ++list)
            if (list != largest) mergeInto(rows, *list, scratch_);
        mergeInto(rows, *largest, scratch_);
    }

    // bm25 as the full-text table computes it, operation for operation.
    const double averageLength = double(tokens) / double(rows);
    std::vector<double> idf(wordCount_);
    for (std::size_t word = 0; word < wordCount_; ++word) {
        const std::int64_t hit = std::int64_t(rowsOfWord_[word].size());
        double value = std::log((rows - hit + 0.5) / (hit + 0.5));
        if (value <= 0.0) value = 1e-6;
        idf[word] = value;
    }
    // The rows that hold every word: the first word's, each looked up in the others' lists as they go up.
    scored_.clear();
    std::vector<std::size_t> at(wordCount_, 0);
    std::vector<double> frequency(wordCount_);
    for (const RowCount& first : rowsOfWord_[0]) {
        frequency[0] = double(first.count);
        bool everyWord = true;
        for (std::size_t word = 1; word < wordCount_ && everyWord; ++word) {
            const auto& list = rowsOfWord_[word];
            std::size_t& i = at[word];
            while (i < list.size() && list[i].rowid < first.rowid) ++i;
            everyWord = i < list.size() && list[i].rowid == first.rowid;
            if (everyWord) frequency[word] = double(list[i].count);
        }
        if (!everyWord) continue;
        const double length = double(int(lengthOf(first.rowid)));
        double score = 0.0;
        for (std::size_t word = 0; word < wordCount_; ++word)
            score += idf[word] * ((frequency[word] * (k1 + 1.0)) /
                                  (frequency[word] + k1 * (1 - b + b * length / averageLength)));
        scored_.push_back({first.rowid, -1.0 * score});
    }
    auto before = [](const Candidate& x, const Candidate& y) {
        return x.score < y.score || (x.score == y.score && x.rowid < y.rowid);
    };
    const std::size_t kept = std::min(limit_, scored_.size());
    std::partial_sort(scored_.begin(), scored_.begin() + std::ptrdiff_t(kept), scored_.end(), before);
    for (std::size_t i = 0; i < kept; ++i) ranked_.push_back(scored_[i].rowid);
    return SQLITE_OK;
}

}  // namespace quillar

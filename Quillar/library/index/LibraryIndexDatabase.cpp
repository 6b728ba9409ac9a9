#include "Quillar/library/index/LibraryIndexDatabase.h"

#include <sqlite3.h>

#include <algorithm>

#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/index/KeptStatementUse.h"

namespace quillar {

namespace {

constexpr int openFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
constexpr std::int32_t openFailureCode = SQLITE_CANTOPEN;

const LibraryIndexDatabase::Value& nullValue() {
    static const LibraryIndexDatabase::Value null = LibraryIndexDatabase::Null{};
    return null;
}

}  // namespace

// ---- Error

LibraryIndexDatabase::Error::Error(std::int32_t code, std::string message)
    : quillar::Error("sqlite " + std::to_string(code) + ": " + message), code_(code), message_(std::move(message)) {}

bool LibraryIndexDatabase::Error::isBusy() const noexcept {
    int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// ---- Row

void LibraryIndexDatabase::Row::set(std::string name, Value value) {
    auto existing = std::find_if(columns_.begin(), columns_.end(), [&](const auto& c) { return c.first == name; });
    if (existing != columns_.end()) existing->second = std::move(value);
    else columns_.emplace_back(std::move(name), std::move(value));
}

const LibraryIndexDatabase::Value& LibraryIndexDatabase::Row::operator[](std::string_view name) const {
    for (const auto& [column, value] : columns_)
        if (column == name) return value;
    return nullValue();
}

bool LibraryIndexDatabase::Row::contains(std::string_view name) const {
    return std::any_of(columns_.begin(), columns_.end(), [&](const auto& c) { return c.first == name; });
}

void LibraryIndexDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

// ---- connection

LibraryIndexDatabase::LibraryIndexDatabase(std::filesystem::path path) : path_(std::move(path)) {
    if (path_.has_parent_path()) platform::createDirectories(path_.parent_path());
    sqlite3* handle = nullptr;
    int result = sqlite3_open_v2(path_.c_str(), &handle, openFlags, nullptr);
    if (result != SQLITE_OK || !handle) {
        std::string message = handle ? sqlite3_errmsg(handle) : "open failed";
        sqlite3_close_v2(handle);
        throw Error(openFailureCode, message);
    }
    db_ = handle;
    try {
        execute("PRAGMA journal_mode = WAL");
        execute("PRAGMA synchronous = NORMAL");
        execute("PRAGMA foreign_keys = ON");
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

LibraryIndexDatabase::~LibraryIndexDatabase() {
    dropKeptStatements();
    sqlite3_close_v2(db_);
}

void LibraryIndexDatabase::dropKeptStatements() {
    for (auto& [sql, statement] : kept_) sqlite3_finalize(statement);
    kept_.clear();
}

void LibraryIndexDatabase::throwCurrentError() { throw Error(sqlite3_errcode(db_), sqlite3_errmsg(db_)); }

void LibraryIndexDatabase::bind(sqlite3_stmt* statement, const std::vector<Value>& values, bool transient) {
    static const std::uint8_t emptyBlob = 0;
    const auto lifetime = transient ? SQLITE_TRANSIENT : SQLITE_STATIC;
    for (std::size_t i = 0; i < values.size(); ++i) {
        int index = int(i + 1);
        const Value& value = values[i];
        if (auto integer = std::get_if<std::int64_t>(&value)) {
            sqlite3_bind_int64(statement, index, *integer);
        } else if (auto real = std::get_if<double>(&value)) {
            sqlite3_bind_double(statement, index, *real);
        } else if (auto text = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(statement, index, text->c_str(), -1, lifetime);
        } else if (auto blob = std::get_if<Blob>(&value)) {
            if (blob->size() > maximumBlobBytes) throw Error(SQLITE_TOOBIG, "blob too large");
            const void* bytes = blob->empty() ? &emptyBlob : blob->data();
            sqlite3_bind_blob(statement, index, bytes, int(blob->size()), lifetime);
        } else {
            sqlite3_bind_null(statement, index);
        }
    }
}

LibraryIndexDatabase::Statement LibraryIndexDatabase::prepare(std::string_view sql, const std::vector<Value>& values) {
    sqlite3_stmt* raw = nullptr;
    int result = sqlite3_prepare_v2(db_, sql.data(), int(std::min<std::size_t>(sql.size(), INT32_MAX)), &raw, nullptr);
    Statement statement(raw);
    if (result != SQLITE_OK || !statement) throwCurrentError();
    bind(statement.get(), values, true);
    return statement;
}

sqlite3_stmt* LibraryIndexDatabase::keptStatement(std::string_view sql, const std::vector<Value>& values) {
    auto found = kept_.find(std::string(sql));
    if (found == kept_.end()) {
        if (kept_.size() >= keptStatements) dropKeptStatements();
        sqlite3_stmt* raw = nullptr;
        int result = sqlite3_prepare_v3(db_, sql.data(), int(std::min<std::size_t>(sql.size(), INT32_MAX)),
                                        SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (result != SQLITE_OK || !raw) {
            Error failure(sqlite3_errcode(db_), sqlite3_errmsg(db_));
            sqlite3_finalize(raw);
            throw failure;
        }
        found = kept_.emplace(std::string(sql), raw).first;
    }
    try {
        // The caller's values outlive every step of the statement, which is unbound before it is handed back.
        bind(found->second, values, false);
    } catch (...) {
        sqlite3_clear_bindings(found->second);
        throw;
    }
    return found->second;
}

void LibraryIndexDatabase::run(std::string_view sql, const std::vector<Value>& values) {
    KeptStatementUse statement(keptStatement(sql, values));
    int result = sqlite3_step(statement.get());
    if (result == SQLITE_ROW || result == SQLITE_DONE) return;
    throwCurrentError();
}

namespace {

// One column of the current row; throws when SQLite could not hand over a text (out of memory).
LibraryIndexDatabase::Value columnValue(sqlite3* db, sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: return std::int64_t(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        case SQLITE_TEXT: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            if (!text) throw LibraryIndexDatabase::Error(SQLITE_NOMEM, sqlite3_errmsg(db));
            return std::string(text, std::size_t(sqlite3_column_bytes(statement, column)));
        }
        case SQLITE_BLOB: {
            auto bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
            int count = sqlite3_column_bytes(statement, column);
            if (!bytes || count <= 0) return LibraryIndexDatabase::Blob{};
            return LibraryIndexDatabase::Blob(bytes, bytes + count);
        }
        default: return LibraryIndexDatabase::Null{};
    }
}

}  // namespace

std::vector<LibraryIndexDatabase::Row> LibraryIndexDatabase::query(std::string_view sql,
                                                                  const std::vector<Value>& values) {
    KeptStatementUse statement(keptStatement(sql, values));
    int count = sqlite3_column_count(statement.get());
    std::vector<std::string> names;
    names.reserve(std::size_t(count));
    for (int column = 0; column < count; ++column) {
        const char* name = sqlite3_column_name(statement.get(), column);
        if (!name) throw Error(SQLITE_NOMEM, "out of memory");
        names.emplace_back(name);
    }
    std::vector<Row> rows;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
        Row row;
        for (int column = 0; column < count; ++column)
            row.set(names[std::size_t(column)], columnValue(db_, statement.get(), column));
        rows.push_back(std::move(row));
    }
    if (result == SQLITE_DONE) return rows;
    throwCurrentError();
}

std::int64_t LibraryIndexDatabase::queryInteger(std::string_view sql, const std::vector<Value>& values) {
    std::vector<Row> rows = query(sql, values);
    if (rows.empty() || rows.front().columns().empty()) return 0;
    const Value& first = rows.front().columns().front().second;
    if (auto integer = std::get_if<std::int64_t>(&first)) return *integer;
    return 0;
}

namespace {

// quillar_lower(x): the Unicode lower case of a text (SQLite's own lower() only folds ASCII); NULL stays NULL and
// any other value is lowered as its text.
void unicodeLower(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    if (!bytes) {
        sqlite3_result_error_nomem(context);
        return;
    }
    std::string lowered = lowercased(std::string_view(bytes, std::size_t(sqlite3_value_bytes(arguments[0]))));
    sqlite3_result_text64(context, lowered.data(), lowered.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

void LibraryIndexDatabase::registerUnicodeLower() {
    if (sqlite3_create_function_v2(db_, "quillar_lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   &unicodeLower, nullptr, nullptr, nullptr) != SQLITE_OK)
        throwCurrentError();
}

void LibraryIndexDatabase::execute(const std::string& sql) {
    char* reported = nullptr;
    int result = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &reported);
    if (result == SQLITE_OK) return;
    std::string message = reported ? reported : "exec failed";
    sqlite3_free(reported);
    throw Error(sqlite3_errcode(db_), message);
}

std::int64_t LibraryIndexDatabase::lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

void LibraryIndexDatabase::transaction(const std::function<void()>& work) {
    execute("BEGIN IMMEDIATE");
    try {
        work();
        execute("COMMIT");
    } catch (...) {
        try {
            execute("ROLLBACK");
        } catch (const Error&) {
        }
        throw;
    }
}

}  // namespace quillar

#pragma once
// The one SQLite access layer of the system: a thin, synchronous wrapper around one connection to one database file.
// It knows no schema. Every statement binds its values (never splices them into the SQL), rows come back keyed by
// column name, and every SQLite failure becomes one error carrying SQLite's code and message. The connection is
// opened in serialized mode, so any thread may call; keeping a transaction's statements together is the owner's job.
// `run`, `query` and `queryInteger` compile each statement text once and keep it for the next call, so a write that
// repeats one statement per row pays for compiling it once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "Quillar/foundation/diagnostics/Error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quillar {

class LibraryIndexDatabase {
public:
    // An SQLite failure; its text, "sqlite <code>: <message>", is what the diagnostics log shows.
    class Error : public quillar::Error {
    public:
        Error(std::int32_t code, std::string message);
        std::int32_t code() const noexcept { return code_; }
        const std::string& message() const noexcept { return message_; }
        // The busy and locked codes: another connection holds the lock that this one needs.
        bool isBusy() const noexcept;

    private:
        std::int32_t code_;
        std::string message_;
    };

    struct Null {
        bool operator==(const Null&) const = default;
    };
    using Blob = std::vector<std::uint8_t>;
    // A bound parameter or a column value.
    using Value = std::variant<std::int64_t, double, std::string, Blob, Null>;

    // One result row: the columns by name in column order; a later column with a name already present replaces the
    // earlier one's value.
    class Row {
    public:
        void set(std::string name, Value value);
        // The column's value; Null for a column the row does not have.
        const Value& operator[](std::string_view name) const;
        bool contains(std::string_view name) const;
        const std::vector<std::pair<std::string, Value>>& columns() const { return columns_; }

    private:
        std::vector<std::pair<std::string, Value>> columns_;
    };

    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    // A compiled statement; finalized when it goes.
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Blobs are passed to SQLite with a 32-bit length; anything from 2^31 bytes on is refused.
    static constexpr std::size_t maximumBlobBytes = (std::size_t(1) << 31) - 1;
    // How many compiled statements are kept; past that the kept ones are dropped and compiled again when used.
    static constexpr std::size_t keptStatements = 96;

    // Opens or creates the database file, creating its folder chain first (that failure is thrown as the file
    // system's error), then sets WAL journaling, synchronous NORMAL and foreign keys. Throws Error; an opening
    // failure always carries code 14.
    explicit LibraryIndexDatabase(std::filesystem::path path);
    ~LibraryIndexDatabase();
    LibraryIndexDatabase(const LibraryIndexDatabase&) = delete;
    LibraryIndexDatabase& operator=(const LibraryIndexDatabase&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Compiles the first statement of `sql` and binds `values` to ?1, ?2, … in order (missing ones stay NULL, extra
    // ones are ignored). A text is bound up to its first NUL character. Throws Error when nothing compiles or a blob
    // is too large. The statement is the caller's own (never a kept one).
    Statement prepare(std::string_view sql, const std::vector<Value>& values = {});
    // One data-changing statement, stepped once.
    void run(std::string_view sql, const std::vector<Value>& values = {});
    // Every row of one statement.
    std::vector<Row> query(std::string_view sql, const std::vector<Value>& values = {});
    // The first column of the first row when it is an integer; 0 for no row or any other value.
    std::int64_t queryInteger(std::string_view sql, const std::vector<Value>& values = {});
    // Adds quillar_lower(text), the Unicode lower case that SQLite's ASCII-only lower() lacks. Throws Error.
    void registerUnicodeLower();
    // A script of statements without parameters (pragmas, schema, transaction control).
    void execute(const std::string& sql);
    // "BEGIN IMMEDIATE", the work, "COMMIT"; a failure of the work or the commit rolls back (that failure is
    // ignored) and is rethrown. Never nested.
    void transaction(const std::function<void()>& work);
    // The rowid of the row the last successful INSERT on this connection made.
    std::int64_t lastInsertRowid() const;
    // The connection itself, for the index's own SQLite extensions (its full-text ranking); never closed by them.
    sqlite3* handle() const { return db_; }

private:
    [[noreturn]] void throwCurrentError();
    // `transient`: SQLite copies texts and blobs; otherwise they must outlive the statement's use.
    void bind(sqlite3_stmt* statement, const std::vector<Value>& values, bool transient);
    // The kept statement of `sql`, compiled on first use, with `values` bound; reset when the caller is done.
    sqlite3_stmt* keptStatement(std::string_view sql, const std::vector<Value>& values);
    void dropKeptStatements();

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::unordered_map<std::string, sqlite3_stmt*> kept_;
};

}  // namespace quillar

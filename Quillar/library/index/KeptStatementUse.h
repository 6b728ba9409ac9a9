#pragma once

#include <sqlite3.h>

namespace quillar {

// Hands a kept statement back: reset (so it holds no read lock) and unbound (so it points at none of the caller's
// values) however its use ended.
class KeptStatementUse {
public:
    explicit KeptStatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~KeptStatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    KeptStatementUse(const KeptStatementUse&) = delete;
    KeptStatementUse& operator=(const KeptStatementUse&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

}  // namespace quillar

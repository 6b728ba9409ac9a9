#pragma once
// What the session needs of the stored Zozudu credentials at start: the signed-in account, if any. A lookup tells
// found, missing and unavailable apart (a locked keyring or no secret service): unavailable is never read as
// signed out, so nothing is forgotten while the store cannot answer.
#include <optional>
#include <string>

namespace quillar {

struct ZozuduStoredAccount {
    std::string userID;
    std::string username;

    bool operator==(const ZozuduStoredAccount&) const = default;
};

struct ZozuduTokenLookup {
    enum class Outcome { found, missing, unavailable };
    Outcome outcome = Outcome::missing;
    std::optional<ZozuduStoredAccount> account;  // set exactly when found

    static ZozuduTokenLookup found(ZozuduStoredAccount account) { return {Outcome::found, std::move(account)}; }
    static ZozuduTokenLookup missing() { return {Outcome::missing, std::nullopt}; }
    static ZozuduTokenLookup unavailable() { return {Outcome::unavailable, std::nullopt}; }
};

class ZozuduTokenStoreAPI {
public:
    virtual ~ZozuduTokenStoreAPI() = default;
    // The account whose tokens are stored as the active one. May block (a keyring prompt): called off the main
    // thread.
    virtual ZozuduTokenLookup activeAccount() = 0;
};

// The store until a credential store is installed: nobody is signed in.
class SignedOutZozuduTokenStore final : public ZozuduTokenStoreAPI {
public:
    ZozuduTokenLookup activeAccount() override { return ZozuduTokenLookup::missing(); }
};

}  // namespace quillar

#pragma once
// What the transport's key source answers: the bearer key of the account it signs for, no key (signed out), or a
// store that cannot answer now (a locked keyring), which is told apart so that nobody is signed out by it.
#include <string>

namespace quillar {

struct ZozuduAPIKeyLookup {
    enum class Outcome { found, missing, unavailable };
    Outcome outcome = Outcome::missing;
    std::string key;  // set when found

    static ZozuduAPIKeyLookup found(std::string key) { return {Outcome::found, std::move(key)}; }
    static ZozuduAPIKeyLookup missing() { return {Outcome::missing, {}}; }
    static ZozuduAPIKeyLookup unavailable() { return {Outcome::unavailable, {}}; }
};

}  // namespace quillar

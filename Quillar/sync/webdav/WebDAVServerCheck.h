#pragma once
// What a check of a WebDAV server found: the outcome of its fixed sequence of requests and the error behind it.
// Running the check belongs to the file-sync state; the library needs the result to explain a failed transfer.
#include <optional>
#include <string>

#include "Quillar/sync/webdav/WebDAVError.h"

namespace quillar {

struct WebDAVServerCheck {
    enum class Outcome {
        ok, dirMissing, auth, forbidden, notDAV, parentMissing, tls, unreachable, nonexistentExists,
        missingAfterUpload, insufficientStorage, other
    };

    struct Result {
        Outcome outcome = Outcome::ok;
        std::optional<WebDAVError> error;  // none for ok, nonexistentExists and missingAfterUpload

        // The server counts as usable: ok, or a test file that was accepted but not read back.
        bool passed() const { return outcome == Outcome::ok || outcome == Outcome::missingAfterUpload; }
        // "WebDAVServerCheck.Result(<outcome>[, <error description>])"; never an address or credentials.
        std::string description() const;
        // The text for the user, in the interface language.
        std::string userText(const std::optional<WebDAVServerURL>& server) const;

        bool operator==(const Result&) const = default;
    };

    // "ok", "dir_missing", "auth", … as logs and signals carry them.
    static std::string rawValue(Outcome outcome);
    // Exactly the twelve raw values; none for any other text.
    static std::optional<Outcome> outcome(const std::string& rawValue);
};

}  // namespace quillar

#include "Quillar/sync/webdav/WebDAVServerCheck.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

constexpr const char* outcomeValues[] = {"ok",      "dir_missing",    "auth",
                                         "forbidden", "not_dav",      "parent_missing",
                                         "tls",     "unreachable",    "nonexistent_exists",
                                         "missing_after_upload", "insufficient_storage", "other"};

}  // namespace

std::string WebDAVServerCheck::rawValue(Outcome outcome) { return outcomeValues[static_cast<int>(outcome)]; }

std::optional<WebDAVServerCheck::Outcome> WebDAVServerCheck::outcome(const std::string& raw) {
    for (int i = 0; i < static_cast<int>(std::size(outcomeValues)); ++i)
        if (raw == outcomeValues[i]) return static_cast<Outcome>(i);
    return std::nullopt;
}

std::string WebDAVServerCheck::Result::description() const {
    std::string text = "WebDAVServerCheck.Result(" + rawValue(outcome);
    if (error) text += ", " + error->description();
    return text + ")";
}

std::string WebDAVServerCheck::Result::userText(const std::optional<WebDAVServerURL>& server) const {
    switch (outcome) {
        case Outcome::dirMissing: return L10nCatalog::localizedText("webdav.error.dir_missing");
        case Outcome::notDAV: return WebDAVError::notDAV().userText(server);
        case Outcome::parentMissing: return L10nCatalog::localizedText("webdav.error.parent_missing");
        case Outcome::nonexistentExists: return L10nCatalog::localizedText("webdav.error.nonexistent_exists");
        default:
            return error ? error->userText(server) : L10nCatalog::localizedText("webdav.error.bad_response");
    }
}

}  // namespace quillar

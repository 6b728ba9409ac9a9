#pragma once
// A request to show the WebDAV set-up, and what follows once it is done: reopening the document that needed it,
// or the settings. The reason says why the set-up is shown: a paper needs WebDAV and none is set up, the server
// is set up but its password is missing, or the library asked for it.
#include <optional>
#include <string>
#include <variant>

#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

struct WebDAVSetupRequest {
    enum class Reason { setUp, password, library };
    std::string id;  // a fresh UUID per request
    std::optional<RemoteDocument> document;
    std::optional<QuillarAnalytics::ReaderVia> via;
    Reason reason = Reason::library;
    bool operator==(const WebDAVSetupRequest&) const = default;
};

struct WebDAVSetupFollowUp {
    struct Reopen {
        RemoteDocument document;
        std::optional<QuillarAnalytics::ReaderVia> via;
        bool operator==(const Reopen&) const = default;
    };
    struct Settings {
        bool operator==(const Settings&) const = default;
    };
    std::variant<Reopen, Settings> value;
    bool operator==(const WebDAVSetupFollowUp&) const = default;
};

}  // namespace quillar

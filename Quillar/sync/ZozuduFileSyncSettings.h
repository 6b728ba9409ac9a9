#pragma once
// The file-sync settings of an account, as far as the library needs them so far: the WebDAV server's address and
// the user name, the mode and whether the server was verified. The password is never held here.
#include <string>

namespace quillar {

struct ZozuduFileSyncSettings {
    // Where the account's attachment files go.
    enum class Mode { zozuduStorage, webdav };

    std::string address;
    std::string username;
    Mode mode = Mode::zozuduStorage;
    bool verified = false;  // a server check passed for these settings

    bool operator==(const ZozuduFileSyncSettings&) const = default;
};

}  // namespace quillar

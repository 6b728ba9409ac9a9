#pragma once
// The file-sync settings of an account, as far as the library needs them so far: the WebDAV server's address and
// the user name. The password is never held here.
#include <string>

namespace quillar {

struct ZozuduFileSyncSettings {
    std::string address;
    std::string username;

    // ---- where attachment files go, and whether the server passed a check
    enum class Mode { zozuduStorage, webdav };
    Mode mode = Mode::zozuduStorage;
    bool verified = false;

    bool operator==(const ZozuduFileSyncSettings&) const = default;
};

}  // namespace quillar

#pragma once
// A user's WebDAV account ready for file transfers: whose it is, the settings it was made from and the client
// that talks to the server. Its description names the kind of server and the mode, never the address, the user
// name or the password.
#include <memory>
#include <string>

#include "Quillar/sync/WebDAVClient.h"
#include "Quillar/sync/WebDAVServerURL.h"
#include "Quillar/sync/ZozuduFileSyncSettings.h"

namespace quillar {

struct WebDAVAccount {
    std::string userID;
    ZozuduFileSyncSettings settings;
    std::shared_ptr<WebDAVClient> client;
    WebDAVServerURL server;  // the client's server
};

}  // namespace quillar

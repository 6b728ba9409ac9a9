#pragma once
// The attachment files of a Zozudu library on a WebDAV server, in Zozudu's layout: "zozudu/<key>.zip" holds the
// file and "zozudu/<key>.prop" its hash and modification time.
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/sync/webdav/WebDAVClient.h"

namespace quillar {

class ZozuduWebDAVFiles {
public:
    // An attachment key that is not a plain file name never becomes a server path.
    class UnsafeKeyError : public Error {
    public:
        UnsafeKeyError();
    };

    std::shared_ptr<WebDAVClient> client;
    std::filesystem::path workDirectory;
    double maxTotalWait = 600;  // seconds, for all requests of one operation

    // Deletes the key's ".prop" file, then its ".zip" file; UnsafeKeyError, with no request, for a key that fails
    // the safe path component rule.
    void deleteFiles(const std::string& attachmentKey, std::stop_token stop = {}) const;

    // The folder for WebDAV work files: "webdav" in the private temporary folder, made when missing.
    static std::filesystem::path defaultWorkDirectory();
};

}  // namespace quillar

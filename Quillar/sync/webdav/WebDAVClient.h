#pragma once
// A connection to one WebDAV server with its credentials, as the file operations use it: paths are relative to
// the server's base folder. Requests block; they throw WebDAVError (CancellationError once `stop` is requested).
#include <stop_token>
#include <string>

namespace quillar {

class WebDAVClient {
public:
    virtual ~WebDAVClient() = default;
    // Deletes one file; a file that is already gone counts as deleted.
    virtual void deleteFile(const std::string& path, std::stop_token stop) = 0;
};

}  // namespace quillar

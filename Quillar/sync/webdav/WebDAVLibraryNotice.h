#pragma once
// The counts behind the notice that some of a library's files live only on the WebDAV server.
namespace quillar {

struct WebDAVLibraryNotice {
    struct Facts {
        int onWebDAVOnly = 0;
        int storedFiles = 0;
        bool operator==(const Facts&) const = default;
    };
};

}  // namespace quillar

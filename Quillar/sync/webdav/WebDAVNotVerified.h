#pragma once
// The check of the WebDAV server before a transfer did not pass; carries what the check found.
#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/sync/webdav/WebDAVServerCheck.h"

namespace quillar {

class WebDAVNotVerified : public Error {
public:
    explicit WebDAVNotVerified(WebDAVServerCheck::Result result);
    const WebDAVServerCheck::Result& result() const { return result_; }
    bool operator==(const WebDAVNotVerified& other) const { return result_ == other.result_; }

private:
    WebDAVServerCheck::Result result_;
};

}  // namespace quillar

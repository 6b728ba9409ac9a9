#include "Quillar/sync/webdav/WebDAVNotVerified.h"

namespace quillar {

WebDAVNotVerified::WebDAVNotVerified(WebDAVServerCheck::Result result)
    : Error(result.userText(std::nullopt)), result_(std::move(result)) {}

}  // namespace quillar

#include "Quillar/sync/webdav/WebDAVNotConfigured.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

WebDAVNotConfigured::WebDAVNotConfigured() : Error(L10nCatalog::localizedText("webdav.error.not_configured")) {}

}  // namespace quillar

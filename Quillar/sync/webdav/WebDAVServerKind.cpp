#include "Quillar/sync/webdav/WebDAVServerKind.h"

namespace quillar {

std::string logLabel(WebDAVServerKind kind) {
    static const char* const labels[] = {"nextcloud", "infinicloud", "jianguoyun", "koofr",
                                         "4shared",   "private_lan", "other"};
    return labels[static_cast<int>(kind)];
}

}  // namespace quillar

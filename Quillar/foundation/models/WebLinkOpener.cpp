#include "Quillar/foundation/models/WebLinkOpener.h"

#include "Quillar/foundation/WebLinks.h"
#include "Quillar/foundation/models/DesktopOpener.h"

namespace quillar {

bool WebLinkOpener::openWebLink(const QUrl& url) {
    const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
    if (!isOpenableWebLink(text)) return false;
    return openWithDesktop(url);
}

}  // namespace quillar

#include "Quillar/foundation/interface/models/WebLinkOpener.h"

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/interface/WebLinks.h"
#include "Quillar/foundation/interface/models/DesktopOpener.h"

namespace quillar {

bool WebLinkOpener::openWebLink(const QUrl& url) {
    const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
    if (!isOpenableWebLink(text)) {
        // Only the scheme: the rest of a link may carry what the log should not.
        DiagnosticsLog::appendFailure("links", "refused link", url.scheme().toStdString());
        return false;
    }
    if (openWithDesktop(url)) return true;
    DiagnosticsLog::appendFailure("links", "link not opened", url.scheme().toStdString());
    return false;
}

}  // namespace quillar

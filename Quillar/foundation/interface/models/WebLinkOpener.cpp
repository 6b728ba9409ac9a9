#include "Quillar/foundation/interface/models/WebLinkOpener.h"

#include <QClipboard>
#include <QGuiApplication>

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
    const QString address = url.toDisplayString();
    const std::string scheme = url.scheme().toStdString();
    const auto notOpened = [address, scheme] {
        DiagnosticsLog::appendFailure("links", "link not opened", scheme);
        shared().setUnopenedAddress(address);
    };
    if (openWebLinkWithDesktop(url, notOpened)) return true;
    notOpened();
    return false;
}

void WebLinkOpener::copyUnopenedAddress() const {
    if (unopenedAddress_.isEmpty()) return;
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(unopenedAddress_);
}

void WebLinkOpener::dismissUnopened() { setUnopenedAddress({}); }

void WebLinkOpener::setUnopenedAddress(const QString& address) {
    if (address == unopenedAddress_) return;
    unopenedAddress_ = address;
    emit unopenedAddressChanged();
}

}  // namespace quillar

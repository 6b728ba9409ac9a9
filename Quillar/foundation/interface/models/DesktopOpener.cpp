#include "Quillar/foundation/interface/models/DesktopOpener.h"

#include <QDesktopServices>

namespace quillar {

namespace {

DesktopOpenerFunction& replacement() {
    static DesktopOpenerFunction opener;
    return opener;
}

}  // namespace

bool openWithDesktop(const QUrl& url) {
    if (replacement()) return replacement()(url);
    return QDesktopServices::openUrl(url);
}

void setDesktopOpenerForTesting(DesktopOpenerFunction opener) { replacement() = std::move(opener); }

}  // namespace quillar

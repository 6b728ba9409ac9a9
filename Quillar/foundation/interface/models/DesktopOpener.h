#pragma once
// Hands a URL to the desktop (the default browser, mail program, file manager or application for a file).
// Tests replace the opener to see what would have been opened.
#include <QUrl>
#include <functional>

namespace quillar {

using DesktopOpenerFunction = std::function<bool(const QUrl&)>;

bool openWithDesktop(const QUrl& url);
// Replaces the opener; an empty function restores the desktop's.
void setDesktopOpenerForTesting(DesktopOpenerFunction opener);

}  // namespace quillar

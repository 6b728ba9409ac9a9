#pragma once
// Hands a URL to the desktop (the default browser, mail program, file manager or application for a file).
// Tests replace the opener to see what would have been opened.
#include <QUrl>
#include <functional>

namespace quillar {

using DesktopOpenerFunction = std::function<bool(const QUrl&)>;

bool openWithDesktop(const QUrl& url);
// A web link for the default browser. Through the desktop's own opener (xdg-open) when there is one, watched to
// its end: an opener that finds no browser calls `failed` later, on the main thread. Without one, the answer is
// Qt's (false when no browser is known). False when it could not be handed on at all.
bool openWebLinkWithDesktop(const QUrl& url, std::function<void()> failed);
// Replaces the opener; an empty function restores the desktop's.
void setDesktopOpenerForTesting(DesktopOpenerFunction opener);

}  // namespace quillar

#include "Quillar/foundation/interface/models/KeyWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace quillar {

QSizeF keyWindowOfActiveScene() {
    if (QWindow* focused = QGuiApplication::focusWindow()) return focused->size();
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible()) return window->size();
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->size();
    return {};
}

}  // namespace quillar

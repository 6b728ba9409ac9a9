#pragma once
// The size, in points, of the window the user is working in: the focused window, else the first visible one, else
// the primary screen. For code outside the view tree that scales with the window (layoutScale of it).
#include <QSizeF>

namespace quillar {

QSizeF keyWindowOfActiveScene();

}  // namespace quillar

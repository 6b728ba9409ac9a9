#pragma once
// Screenshots of views for a reviewer to look at: offscreen renders saved as PNG under <build>/screenshots/.
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

class QQuickItem;
class QQuickWindow;

namespace quillar::test {

// The folder the screenshots go to (created on demand): "screenshots" in the build folder.
std::filesystem::path screenshotFolder();

// Renders the window as it is now and writes <screenshotFolder>/<name>.png; returns the file's path, or an empty path
// when the window could not be grabbed or the file not written.
std::filesystem::path saveScreenshot(QQuickWindow& window, const QString& name);

// Saves the window in the light appearance as <name>.png and in the dark one as <name>-dark.png, running `prepare`
// (when given) after each switch; the light appearance is back afterwards.
void saveLightAndDarkScreenshots(QQuickWindow& window, const QString& name, const std::function<void()>& prepare = {});

// A plain offscreen window of the given size that holds item (re-parented into its content, filling it).
std::unique_ptr<QQuickWindow> hostInWindow(QQuickItem& item, int width, int height);

}  // namespace quillar::test

#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

namespace quillar::test {

std::filesystem::path screenshotFolder() {
    // Test programs live in <build>/tests; the screenshots sit beside them in <build>/screenshots.
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path saveScreenshot(QQuickWindow& window, const QString& name) {
    const QImage image = window.grabWindow();
    if (image.isNull()) return {};
    const std::filesystem::path file = screenshotFolder() / (name.toStdString() + ".png");
    if (!image.save(QString::fromStdString(file.string()), "PNG")) return {};
    return file;
}

std::unique_ptr<QQuickWindow> hostInWindow(QQuickItem& item, int width, int height) {
    auto window = std::make_unique<QQuickWindow>();
    window->resize(width, height);
    window->setColor(Qt::white);
    item.setParentItem(window->contentItem());
    item.setSize(QSizeF(width, height));
    window->show();
    return window;
}

}  // namespace quillar::test

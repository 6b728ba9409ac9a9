#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "tests/support/QmlTesting.h"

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

void saveLightAndDarkScreenshots(QQuickWindow& window, const QString& name, const std::function<void()>& prepare) {
    for (bool dark : {false, true}) {
        AppAppearanceStore::shared().setPreference(dark ? AppAppearancePreference::dark : AppAppearancePreference::light);
        SymbolIcons::useFallbackTheme(dark);
        showAndSettle(window);
        if (prepare) {
            prepare();
            showAndSettle(window);
        }
        EXPECT_FALSE(saveScreenshot(window, dark ? name + "-dark" : name).empty()) << name.toStdString();
    }
    AppAppearanceStore::shared().setPreference(AppAppearancePreference::light);
    SymbolIcons::useFallbackTheme(false);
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

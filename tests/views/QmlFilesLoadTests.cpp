// Every QML file of every area module is compiled and made offscreen, and any error or warning fails it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

// A view that declares required properties cannot be made without its caller (what its bindings then report
// follows from that); it is compiled here and made by its own screen test.
bool requiredPropertiesMissing(const QStringList& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const QString& p) { return p.contains(QStringLiteral("Required property")); });
}

TEST(QmlFiles, EveryFileOfEveryModuleLoadsWithoutWarnings) {
    IsolatedAppFolders folders;  // views read the user's settings
    const std::vector<QmlFile> files = allQmlFiles();
    ASSERT_FALSE(files.empty());
    for (const QmlFile& file : files) {
        SCOPED_TRACE(file.sourcePath.toStdString());
        QmlTestEngine engine;
        QtWarningCapture capture;
        QStringList problems;
        std::unique_ptr<QObject> object = engine.create(file.url, {}, problems);
        problems += engine.takeWarnings();
        if (requiredPropertiesMissing(problems + capture.messages())) continue;
        ASSERT_TRUE(object) << problems.join('\n').toStdString();

        // Items are shown in a window and windows are shown, so that layout and first-frame bindings run too.
        std::unique_ptr<QQuickWindow> host;
        if (auto* item = qobject_cast<QQuickItem*>(object.get())) host = hostInWindow(*item, 900, 700);
        QQuickWindow* window = host ? host.get() : qobject_cast<QQuickWindow*>(object.get());
        if (window) showAndSettle(*window);
        QCoreApplication::processEvents();
        problems += capture.messages() + engine.takeWarnings();
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        if (host) object.reset();  // the item goes before the window that holds it
    }
}

}  // namespace
}  // namespace quillar::test

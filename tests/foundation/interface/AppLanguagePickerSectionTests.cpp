#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/interface/models/AppLanguageStore.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"

using namespace quillar;

namespace {
// Counts a signal declared in QML, which only a string-based connection reaches.
class QmlSignalCounter : public QObject {
    Q_OBJECT
public slots:
    void count() { ++calls; }

public:
    int calls = 0;
};
}  // namespace

TEST(AppLanguagePickerSection, ListsEveryLanguageAndHandsTheChoiceToTheStore) {
    quillar::test::PreferenceSandbox sandbox;
    auto catalogue = std::make_shared<L10nCatalog>(
        L10nCatalog::Sources{std::filesystem::path(QUILLAR_SOURCE_ROOT) / "resources", {}, {}});
    L10nCatalog::setSharedForTesting(catalogue);  // the views' texts come from the shared catalogue
    NotificationCenter notifications;
    AppLanguageStore store(AppLanguageStore::Environment{catalogue.get(), &sandbox.queue(), &notifications, [] { return "en"; }});

    quillar::test::QmlTestEngine engine;
    quillar::test::QtWarningCapture warnings;
    QStringList problems;
    auto section = engine.create(quillar::test::qmlUrl("foundation", "AppLanguagePickerSection.qml"),
                                 {{"language", QVariant::fromValue(static_cast<QObject*>(&store))}}, problems);
    ASSERT_TRUE(section) << problems.join('\n').toStdString();
    auto* item = qobject_cast<QQuickItem*>(section.get());
    auto window = quillar::test::hostInWindow(*item, 420, 120);
    window->show();
    QCoreApplication::processEvents();

    QObject* picker = quillar::test::findObject(section.get(), "AppLanguagePickerSection.picker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->property("count").toInt(), 21);
    EXPECT_EQ(picker->property("currentText").toString(), "System Language");
    quillar::test::saveScreenshot(*window, "AppLanguagePickerSection");

    QmlSignalCounter raised;
    QObject::connect(section.get(), SIGNAL(effectiveLanguageChange()), &raised, SLOT(count()));
    picker->setProperty("currentIndex", 3);  // Deutsch
    QMetaObject::invokeMethod(picker, "activated", Q_ARG(int, 3));
    EXPECT_EQ(store.preference(), AppLanguagePreference::de);
    sandbox.queue().advance(Milliseconds(200));
    EXPECT_EQ(raised.calls, 1);
    sandbox.queue().advance(Milliseconds(380));
    EXPECT_EQ(store.appliedRootLanguageCode(), "de");
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
    L10nCatalog::setSharedForTesting(nullptr);
}

#include "AppLanguagePickerSectionTests.moc"

// The history sheet: its rows, enabled flags, page texts, cleaned summaries and restore rules on the model, and the
// dialog itself with rows, the ink section and the empty state, light and dark (screenshots in <build>/screenshots/).
#include <gtest/gtest.h>

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/annotations/models/AnnotationHistorySheetModel.h"
#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

using Model = AnnotationHistorySheetModel;
using namespace std::chrono_literals;

AnnotationHistoryEntry entry(std::string id, AnnotationHistoryAction action, std::optional<std::int64_t> page,
                             std::optional<AnnotationKind> kind = AnnotationKind::highlight,
                             std::optional<std::string> summary = std::nullopt, bool withBefore = false) {
    AnnotationHistoryEntry e;
    e.id = std::move(id);
    e.at = TimePoint(1'700'000'000s);
    e.action = action;
    e.annotationId = "A";
    e.kind = kind;
    e.page = page;
    e.summary = std::move(summary);
    e.actorDisplayName = "Ada";
    if (withBefore) e.before = TextAnnotation{};
    return e;
}

InkHistoryEntry ink(std::string id, std::int64_t pageIndex, InkHistoryAction action = InkHistoryAction::drew) {
    return {std::move(id), TimePoint(1'700'000'100s), action, pageIndex, "Desk"};
}

struct Recorder {
    std::vector<std::int64_t> jumps;
    std::vector<std::string> restored;
    std::vector<std::string> inkRestored;
    int dismissals = 0;

    Model::Callbacks callbacks(bool restore = true, bool inkRestore = true) {
        Model::Callbacks c;
        c.onJumpToPage = [this](std::int64_t page) { jumps.push_back(page); };
        if (restore) c.onRestore = [this](const AnnotationHistoryEntry& e) { restored.push_back(e.id); };
        if (inkRestore) c.onRestoreInkPrevious = [this](const InkHistoryEntry& e) { inkRestored.push_back(e.id); };
        c.dismiss = [this] { ++dismissals; };
        return c;
    }
};

class AnnotationHistorySheetTests : public ::testing::Test {
protected:
    test::IsolatedAppFolders folders_;
};

TEST_F(AnnotationHistorySheetTests, EmptyOnlyWithoutAnyEntriesAndInkAloneShowsItsSection) {
    Recorder r;
    EXPECT_TRUE(Model({}, {}, {}, r.callbacks()).showsEmpty());
    Model inkOnly({}, {ink("i1", 0)}, {}, r.callbacks());
    EXPECT_FALSE(inkOnly.showsEmpty());
    EXPECT_EQ(inkOnly.inkRowList().size(), 1);
    EXPECT_TRUE(inkOnly.annotationRowList().isEmpty());
}

TEST_F(AnnotationHistorySheetTests, AnnotationRowsJumpByPageFromOneAndPagelessRowsStillRestore) {
    Recorder r;
    Model model({entry("e1", AnnotationHistoryAction::created, 1),
                 entry("e2", AnnotationHistoryAction::updated, std::nullopt, AnnotationKind::stickyNote, "note", true),
                 entry("e3", AnnotationHistoryAction::updated, 7, AnnotationKind::highlight, std::nullopt, true)},
                {}, {}, r.callbacks());
    const auto& rows = model.annotationRows();
    EXPECT_EQ(rows[0].pageText, "p.1");
    EXPECT_TRUE(rows[0].enabled);
    EXPECT_FALSE(rows[0].showsRestore) << "a creation has no earlier state";
    EXPECT_EQ(rows[0].title, localizedTitle(AnnotationHistoryAction::created));
    EXPECT_EQ(rows[0].kindTitle, kindLabel(AnnotationKind::highlight));
    EXPECT_EQ(rows[1].pageText, "");
    EXPECT_FALSE(rows[1].enabled);
    EXPECT_TRUE(rows[1].showsRestore);
    EXPECT_TRUE(rows[2].showsRestore);
    EXPECT_EQ(rows[2].actorLine.rfind("Ada · ", 0), 0u);

    model.tapAnnotationRow(1);  // no page: nothing happens
    EXPECT_TRUE(r.jumps.empty());
    EXPECT_EQ(r.dismissals, 0);
    model.tapAnnotationRow(0);
    EXPECT_EQ(r.jumps, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(r.dismissals, 1);
    model.restoreAnnotation(1);
    model.restoreAnnotation(0);  // no restore button: ignored
    EXPECT_EQ(r.restored, (std::vector<std::string>{"e2"}));
    EXPECT_EQ(r.dismissals, 1) << "restoring leaves the sheet open";

    Model withoutRestore({entry("e3", AnnotationHistoryAction::updated, 7, AnnotationKind::highlight, {}, true)}, {},
                         {}, r.callbacks(false, false));
    EXPECT_FALSE(withoutRestore.annotationRows()[0].showsRestore);
}

TEST_F(AnnotationHistorySheetTests, InkRestoreOnlyOnTheFirstEntryOfAPageWithAPreviousGeneration) {
    Recorder r;
    Model model({}, {ink("a", 4), ink("b", 0), ink("c", 4), ink("d", 4, InkHistoryAction::erased)}, {4},
                r.callbacks());
    const auto& rows = model.inkRowValues();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0].showsRestore);
    EXPECT_FALSE(rows[1].showsRestore) << "page 0 has no previous generation";
    EXPECT_FALSE(rows[2].showsRestore);
    EXPECT_FALSE(rows[3].showsRestore);
    EXPECT_EQ(rows[1].pageText, "p.1");
    EXPECT_EQ(rows[3].title, L10nCatalog::localizedText("history.ink.erased"));
    model.tapInkRow(1);
    EXPECT_EQ(r.jumps, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(r.dismissals, 1);
    model.restoreInk(2);
    model.restoreInk(0);
    EXPECT_EQ(r.inkRestored, (std::vector<std::string>{"a"}));

    Model withoutCallback({}, {ink("a", 4)}, {4}, r.callbacks(true, false));
    EXPECT_FALSE(withoutCallback.inkRowValues()[0].showsRestore);
}

TEST_F(AnnotationHistorySheetTests, CJKSpacesGoOnlyFromHighlightAndUnderlineSummaries) {
    const std::string spaced = "日 本 語";
    const std::string locale = "en";
    for (auto [kind, expected] : {std::pair{AnnotationKind::highlight, std::string("日本語")},
                                  std::pair{AnnotationKind::underline, std::string("日本語")},
                                  std::pair{AnnotationKind::stickyNote, spaced}}) {
        auto row = Model::annotationRow(entry("e", AnnotationHistoryAction::created, 1, kind, spaced), true, locale);
        EXPECT_EQ(row.summary, expected);
    }
}

TEST_F(AnnotationHistorySheetTests, TheDialogLightAndDark) {
    Recorder r;
    auto colorOf = [](QObject* object, const char* role) {
        auto* palette = object ? object->property("palette").value<QObject*>() : nullptr;
        return (palette ? palette->property(role).value<QColor>() : QColor()).name().toStdString();
    };
    auto shoot = [&](Model& model, const QString& name, const std::function<void(QQuickWindow&, QObject*)>& check) {
        test::QmlTestEngine engine;
        test::QtWarningCapture capture;
        QStringList problems;
        auto root = engine.create(QUrl::fromLocalFile(QUILLAR_SOURCE_ROOT "/tests/annotations/AnnotationHistorySheetHost.qml"),
                                  {{"sheetModel", QVariant::fromValue(&model)}}, problems);
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        ASSERT_TRUE(window) << problems.join('\n').toStdString();
        for (bool dark : {false, true}) {
            AppAppearanceStore::shared().setPreference(dark ? AppAppearancePreference::dark
                                                            : AppAppearancePreference::light);
            SymbolIcons::useFallbackTheme(dark);
            test::showAndSettle(*window);
            test::showAndSettle(*window);
            EXPECT_FALSE(test::saveScreenshot(*window, name + (dark ? "-dark" : "-light")).empty());
            // The title, the contents and the buttons follow the window's palette after the switch too.
            auto* sheet = test::findObject(root.get(), "sheet");
            ASSERT_TRUE(sheet);
            auto* header = sheet->property("header").value<QQuickItem*>();
            ASSERT_TRUE(header);
            EXPECT_EQ(header->property("color").value<QColor>().name().toStdString(), colorOf(window, "windowText"))
                << dark;
            EXPECT_EQ(colorOf(test::findItem(window->contentItem(), "history.empty"), "base"),
                      colorOf(window, "base")) << dark;
            EXPECT_EQ(colorOf(test::findItem(window->contentItem(), "history.done"), "button"),
                      colorOf(window, "button")) << dark;
        }
        AppAppearanceStore::shared().setPreference(AppAppearancePreference::light);
        SymbolIcons::useFallbackTheme(false);
        check(*window, root.get());
        problems += capture.messages() + engine.takeWarnings();
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    };

    Model rows({entry("e1", AnnotationHistoryAction::updated, 3, AnnotationKind::highlight,
                      "A highlighted sentence about the results", true),
                entry("e2", AnnotationHistoryAction::created, std::nullopt, AnnotationKind::stickyNote, "A note")},
               {ink("i1", 4), ink("i2", 4, InkHistoryAction::erased)}, {4}, r.callbacks());
    shoot(rows, "annotations-history-sheet-rows", [&](QQuickWindow& window, QObject*) {
        auto* inkRestore = test::findItem(window.contentItem(), "history.ink.restore.0");
        ASSERT_TRUE(inkRestore);
        EXPECT_TRUE(inkRestore->isVisible());
        auto* second = test::findItem(window.contentItem(), "history.ink.restore.1");
        ASSERT_TRUE(second);
        EXPECT_FALSE(second->isVisible());
        auto* restore = test::findItem(window.contentItem(), "history.annotation.restore.0");
        ASSERT_TRUE(restore);
        test::clickAt(window, restore->mapToScene(QPointF(restore->width() / 2, restore->height() / 2)));
        EXPECT_EQ(r.restored, (std::vector<std::string>{"e1"}));
        auto* row = test::findItem(window.contentItem(), "history.annotation.0");
        ASSERT_TRUE(row);
        test::clickAt(window, row->mapToScene(QPointF(20, 8)));
        EXPECT_EQ(r.jumps, (std::vector<std::int64_t>{2}));
    });

    Model inkOnly({}, {ink("i1", 0)}, {}, r.callbacks());
    shoot(inkOnly, "annotations-history-sheet-ink", [&](QQuickWindow& window, QObject*) {
        auto* empty = test::findItem(window.contentItem(), "history.empty");
        ASSERT_TRUE(empty);
        EXPECT_FALSE(empty->isVisible());
        auto* section = test::findItem(window.contentItem(), "history.inkSection");
        ASSERT_TRUE(section);
        EXPECT_TRUE(section->isVisible());
    });

    Model none({}, {}, {}, r.callbacks());
    shoot(none, "annotations-history-sheet-empty", [&](QQuickWindow& window, QObject*) {
        auto* empty = test::findItem(window.contentItem(), "history.empty");
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->isVisible());
        EXPECT_EQ(empty->property("text").toString().toStdString(), L10nCatalog::localizedText("history.empty"));
    });
}

}  // namespace
}  // namespace quillar

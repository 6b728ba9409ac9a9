// The stranded-annotations banner: its message from the session's counts, the session's survey of the sidecars,
// and the row itself, light and dark (screenshots in <build>/screenshots/).
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "Platform/files/AtomicFile.h"
#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/annotations/models/StrandedAnnotationBannerModel.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/settings/models/KeyCommandCenter.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/support/HostedQml.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SignalCounter.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar {
namespace {

using Model = StrandedAnnotationBannerModel;

class StrandedAnnotationBannerTests : public ::testing::Test {
protected:
    StrandedAnnotationBannerTests() { ZozuduSession::shared().resetForTesting(); }
    ~StrandedAnnotationBannerTests() override { ZozuduSession::shared().resetForTesting(); }
    test::IsolatedAppFolders folders_;
};

TEST_F(StrandedAnnotationBannerTests, StrandedAnnotationsWinAndPaperCountsOnlyFillTheText) {
    auto stranded = [](std::int64_t a, std::int64_t d) {
        return Model::Message{L10nCatalog::formattedText("library.stranded.title", {a, d}),
                              L10nCatalog::localizedText("library.stranded.detail")};
    };
    auto orphaned = [](std::int64_t a, std::int64_t d) {
        return Model::Message{L10nCatalog::formattedText("library.orphaned.title", {a, d}),
                              L10nCatalog::localizedText("library.orphaned.detail")};
    };
    struct Case {
        Model::Counts counts;
        std::optional<Model::Message> expected;
    };
    for (const Case& c : {Case{{3, 2, 5, 1}, stranded(3, 2)}, Case{{0, 0, 4, 0}, orphaned(4, 0)},
                          Case{{0, 7, 0, 9}, std::nullopt}, Case{{1, 0, 0, 0}, stranded(1, 0)}})
        EXPECT_EQ(Model::message(c.counts), c.expected);
    EXPECT_EQ(stranded(3, 2).title, "Annotations not yet in Zozudu: 3 · Papers: 2");
    EXPECT_NE(orphaned(4, 0).detail, "library.orphaned.detail");

    // The model follows the session.
    Model model;
    test::SignalCounter changes(&model, &Model::changed);
    EXPECT_FALSE(model.shown());
    ZozuduSession::shared().setSidecarCounts(0, 0, 4, 0);
    EXPECT_TRUE(model.shown());
    EXPECT_EQ(model.title().toStdString(), orphaned(4, 0).title);
    ZozuduSession::shared().setSidecarCounts(3, 2, 5, 1);
    EXPECT_EQ(model.detail().toStdString(), stranded(3, 2).detail);
    ZozuduSession::shared().setSidecarCounts(0, 2, 0, 1);
    EXPECT_FALSE(model.shown());
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(StrandedAnnotationBannerTests, TheSessionSurveysTheSidecarsOffTheMainThreadAndAnnouncesOnlyChanges) {
    test::InstalledWaitingMainQueue queue;
    auto& session = ZozuduSession::shared();
    test::SignalCounter announcements(&session, &ZozuduSession::sidecarCountsChanged);
    // A library item whose PDF is gone, with two changes still to send.
    AnnotationDocumentFile file;
    file.fileId = "P1";
    for (const char* id : {"a", "b"}) {
        TextAnnotation a;
        a.id = id;
        a.pendingOp = AnnotationPendingOp::create;
        file.annotations.push_back(a);
    }
    const auto root = AccountDataRoot::activeRoot();
    std::filesystem::create_directories(root / "annotations-by-doc");
    platform::writeFileAtomically(root / "annotations-by-doc" / "ITEM1.lexomir-annotations",
                                  AnnotationSidecarCoder::encode(file));

    for (int round = 0; round < 2; ++round) {
        bool done = false;
        session.refreshSidecarCounts([&] { done = true; });
        ASSERT_TRUE(queue->runUntil([&] { return done; }));
        EXPECT_EQ(session.strandedAnnotationCount(), 2);
        EXPECT_EQ(session.strandedDocumentCount(), 1);
        EXPECT_EQ(session.orphanedAnnotationCount(), 0);
        EXPECT_EQ(announcements.count(), 1) << "equal counts are not announced again (round " << round << ")";
    }
}

TEST_F(StrandedAnnotationBannerTests, TheRowLightAndDark) {
    test::QmlTestEngine engine;
    test::QtWarningCapture capture;
    QStringList problems;
    auto root = engine.create(QUrl::fromLocalFile(QUILLAR_SOURCE_ROOT "/tests/annotations/StrandedAnnotationBannerHost.qml"),
                              {}, problems);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window) << problems.join('\n').toStdString();
    auto* banner = test::findItem(window->contentItem(), "banner");
    ASSERT_TRUE(banner);
    test::showAndSettle(*window);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(banner->implicitHeight(), 0) << "nothing to say takes no room";

    auto shoot = [&](const QString& name) {
        for (bool dark : {false, true}) {
            AppAppearanceStore::shared().setPreference(dark ? AppAppearancePreference::dark
                                                            : AppAppearancePreference::light);
            SymbolIcons::useFallbackTheme(dark);
            test::showAndSettle(*window);
            test::showAndSettle(*window);
            EXPECT_FALSE(test::saveScreenshot(*window, name + (dark ? "-dark" : "-light")).empty());
        }
        AppAppearanceStore::shared().setPreference(AppAppearancePreference::light);
        SymbolIcons::useFallbackTheme(false);
    };

    ZozuduSession::shared().setSidecarCounts(3, 2, 5, 1);
    shoot("annotations-stranded-banner");
    EXPECT_TRUE(banner->isVisible());
    EXPECT_GT(banner->height(), 40);
    EXPECT_EQ(test::findObject(root.get(), "strandedAnnotations.title")->property("text").toString(),
              "Annotations not yet in Zozudu: 3 · Papers: 2");
    EXPECT_EQ(SymbolIcons::iconName("exclamationmark.arrow.triangle.2.circlepath"), "state-sync");

    ZozuduSession::shared().setSidecarCounts(0, 0, 4, 0);
    shoot("annotations-orphaned-banner");
    EXPECT_EQ(test::findObject(root.get(), "strandedAnnotations.title")->property("text").toString(),
              QString::fromStdString(L10nCatalog::formattedText("library.orphaned.title", {4, 0})));

    // Export runs the host's action once and leaves the banner as it was.
    auto* exportButton = test::findItem(window->contentItem(), "strandedAnnotations.export");
    ASSERT_TRUE(exportButton);
    test::clickAt(*window, exportButton->mapToScene(QPointF(exportButton->width() / 2, exportButton->height() / 2)));
    EXPECT_EQ(root->property("exportRequests").toInt(), 1);
    EXPECT_TRUE(banner->isVisible());

    ZozuduSession::shared().setSidecarCounts(0, 3, 0, 2);
    test::showAndSettle(*window);
    EXPECT_FALSE(banner->isVisible());

    problems += capture.messages() + engine.takeWarnings();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST_F(StrandedAnnotationBannerTests, TheLibraryColumnShowsItFirstAndExportOpensTheArchiveExport) {
    OpenDocumentsSession openDocuments;
    LibraryScreenModel::Dependencies dependencies;
    dependencies.openDocuments = &openDocuments;
    auto screen = std::make_unique<LibraryScreenModel>(dependencies);
    ZozuduSession::shared().setSidecarCounts(2, 1, 0, 0);
    {
        test::HostedQml view("library", "LibraryDocumentListColumn.qml", {{"screen", QVariant::fromValue(screen.get())}},
                             {640, 420});
        ASSERT_TRUE(view.object) << view.problems.join('\n').toStdString();
        auto* banner = view.item("library.banner.strandedAnnotations");
        ASSERT_TRUE(banner);
        EXPECT_GT(banner->height(), 40);
        view.screenshots("library-column-stranded-annotations");
        test::clickAt(*view.window, view.centre("strandedAnnotations.export"));
        EXPECT_TRUE(screen->showArchiveExport());
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }
    screen.reset();
    KeyCommandCenter::shared().resetForTesting();
}

}  // namespace
}  // namespace quillar

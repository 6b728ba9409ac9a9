// The library sidebar and the alert host as views: screenshots signed in and signed out (with a notice) and of an
// alert, light and dark (<build>/screenshots/library-sidebar-*.png, library-alert*.png), and the keyboard: ↓ moves
// through the rows and Return chooses one; in an alert Return presses the default button and Escape cancels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "tests/library/panels/LibrarySidebarTestSupport.h"
#include "tests/support/HostedQml.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"

namespace quillar::test {
namespace {

struct SidebarView : HostedQml {
    SidebarView(const QString& file, LibraryScreenModel& screen, QSize size)
        : HostedQml("library", file, {{"screen", QVariant::fromValue(&screen)}}, size) {}
};

RemoteDocument tagged(std::string id, std::vector<std::string> tags) {
    auto d = document(std::move(id));
    d.tags = std::move(tags);
    return d;
}

void fillLibrary(LibraryModel& m) {
    m.setDocuments({tagged("d1", {"transformers", "nlp"}), tagged("d2", {"nlp"}), tagged("d3", {"vision"}),
                    tagged("d4", {"nlp", "reading-group"})});
    m.setGroups({RemoteGroup{"g1", "Vision Lab", std::string("private"), std::string("owner")}});
    m.setCollections({RemoteCollection{"A", "Thesis", std::nullopt, std::nullopt},
                      RemoteCollection{"B", "Chapter 2", std::string("A"), std::nullopt},
                      RemoteCollection{"C", "Figures", std::string("B"), std::nullopt},
                      RemoteCollection{"D", "Reading group", std::nullopt, std::nullopt}});
    m.setDocumentIDsByCollection({{"A", {"d1", "d2"}}, {"B", {"d2"}}, {"D", {"d4"}}});
    m.setCollectionFilter(LibraryCollectionFilter::collection("B"));
    m.setSelectedTags({"nlp"});
}

TEST(LibrarySidebarView, SignedInSectionsAndTheKeyboard) {
    SidebarWorld world(true);
    ZozuduSession::shared().setStatusMessage("Signed in as reader");
    fillLibrary(world.model());
    SidebarView view("LibrarySidebar.qml", *world.screen, QSize(300, 1120));
    ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
    EXPECT_TRUE(view.find("library-place"));
    EXPECT_TRUE(view.find("library.settings"));
    EXPECT_TRUE(view.find("library.sidebar.row.collection:C"));
    view.screenshots("library-sidebar-signed-in");

    // ↓ to the first row, Return chooses it (as a click); ↓ again and Return chooses the next smart view.
    auto* list = qobject_cast<QQuickItem*>(view.find("library.sidebar.list"));
    ASSERT_TRUE(list);
    list->forceActiveFocus();
    view.key(Qt::Key_Down);
    view.key(Qt::Key_Return);
    EXPECT_EQ(world.model().collectionFilter(), LibraryCollectionFilter(LibraryCollectionFilter::Kind::all));
    view.key(Qt::Key_Down);
    view.key(Qt::Key_Return);
    EXPECT_EQ(world.model().collectionFilter(), LibraryCollectionFilter(LibraryCollectionFilter::Kind::recentlyAdded));
    EXPECT_EQ(world.flows->count("showDocuments"), 2u);

    // The place picker shows the cross-paper search in the column.
    world.screen->setLibraryPlace(LibraryPlace::crossPaper);
    showAndSettle(*view.window);
    EXPECT_TRUE(view.find("crossPaper.view"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibrarySidebarView, SignedOutWithANoticeAndTheSampleCollections) {
    SidebarWorld world(false);
    auto& m = world.model();
    m.setDocuments({document("sample-welcome", std::nullopt, "Welcome"), document("sample-2")});
    m.setCollections({RemoteCollection{"S1", "Getting started", std::nullopt, std::nullopt},
                      RemoteCollection{"S2", "Methods", std::nullopt, std::nullopt}});
    m.setDocumentIDsByCollection({{"S1", {"sample-welcome"}}});
    world.screen->setSidebarSignInNotice(SignInFailureNotice::network);
    SidebarView view("LibrarySidebar.qml", *world.screen, QSize(300, 800));
    ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
    EXPECT_TRUE(view.find("library.sidebar.notice"));
    EXPECT_TRUE(view.find("library.sidebar.registerHint"));
    EXPECT_TRUE(view.find("library.sidebar.localPDFs"));
    view.screenshots("library-sidebar-signed-out");

    QObject* signIn = view.find("library.sidebar.signIn");
    ASSERT_TRUE(signIn);
    // The button signs in over the window the sidebar is in.
    world.flows->signInOutcome = QuillarAnalytics::FailureReason::auth;
    QMetaObject::invokeMethod(signIn, "clicked");
    EXPECT_EQ(world.flows->count("signIn:sidebar"), 1u);
    EXPECT_EQ(world.screen->sidebarSignInNotice(), SignInFailureNotice::other);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST(LibraryAlertHostView, ThePromptTakesReturnAndEscape) {
    SidebarWorld world(true);
    SidebarView view("LibraryAlertHost.qml", *world.screen, QSize(520, 360));
    ASSERT_TRUE(view.window) << view.problems.join('\n').toStdString();
    world.screen->startCreateCollection();
    showAndSettle(*view.window);
    auto* dialog = view.find("library.alert");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->property("visible").toBool());
    auto* ok = view.findInPopup("library.alert", "library.alert.button.ok");
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->property("enabled").toBool());  // blank name
    // Opened light, the title and the name field follow the dialog's palette once the appearance turns dark.
    view.screenshots("library-alert", [&] {
        auto colorOf = [](QObject* object, const char* role) {
            auto* palette = object ? object->property("palette").value<QObject*>() : nullptr;
            return (palette ? palette->property(role).value<QColor>() : QColor()).name().toStdString();
        };
        auto* header = dialog->property("header").value<QQuickItem*>();
        ASSERT_TRUE(header);
        EXPECT_EQ(header->property("color").value<QColor>().name().toStdString(), colorOf(dialog, "windowText"));
        EXPECT_EQ(colorOf(view.findInPopup("library.alert", "library.alert.field"), "base"), colorOf(dialog, "base"));
    });

    view.key(Qt::Key_Return);  // nothing while blank
    EXPECT_TRUE(world.screen->showCreateCollection());
    view.key(Qt::Key_Escape);
    showAndSettle(*view.window);
    EXPECT_FALSE(world.screen->showCreateCollection());
    EXPECT_EQ(world.providerCalls("createCollection"), 0u);

    world.screen->startCreateCollection();
    showAndSettle(*view.window);
    world.screen->setNewCollectionName("Thesis");
    EXPECT_TRUE(view.findInPopup("library.alert", "library.alert.button.ok")->property("enabled").toBool());
    view.key(Qt::Key_Return);
    showAndSettle(*view.window);
    EXPECT_FALSE(world.screen->showCreateCollection());
    ASSERT_TRUE(world.queue->runUntil([&] { return world.providerCalls("createCollection") == 1; }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quillar::test

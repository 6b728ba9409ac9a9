// The library screen's alerts: which ones the state asks for and in what order, what each button and the dismiss
// step do, the blank collection name, and one dialog presenting them one after another.
#include <gtest/gtest.h>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/screen/models/LibraryAlerts.h"
#include "tests/library/panels/LibrarySidebarTestSupport.h"

namespace quillar::test {
namespace {

using Kind = LibraryAlert::Kind;
using Role = LibraryAlert::Role;

std::vector<Kind> kinds(const std::vector<LibraryAlert>& alerts) {
    std::vector<Kind> result;
    for (const auto& alert : alerts) result.push_back(alert.kind);
    return result;
}

std::vector<std::string> buttonIDs(const LibraryAlert& alert) {
    std::vector<std::string> ids;
    for (const auto& button : alert.buttons) ids.push_back(button.id);
    return ids;
}

TEST(LibraryAlerts, EveryPendingStateHasItsAlertInTableOrder) {
    SidebarWorld world(true);
    auto& s = *world.screen;
    auto& m = world.model();
    EXPECT_TRUE(s.activeAlerts().empty());

    m.setPDFTransferFailure(PDFTransferFailure{PDFTransferFailureKind::upload, "quota", std::nullopt, std::nullopt});
    s.setLocalPDFRemovedMessage("Removed");
    s.setPendingLocalPDFRemoval(PendingLocalPDFRemoval::selected());
    s.setPendingBulkTrash(true);
    s.setPendingTrashDoc(document("d1"));
    s.setDownloadedPaperOffer(OpenPaper{.fileId = "f1", .title = ""});
    s.setShowCreateCollection(true);
    s.setImportError("import failed");
    s.setInterruptedAnalysisFileId("f9");
    const auto alerts = s.activeAlerts();
    EXPECT_EQ(kinds(alerts), (std::vector<Kind>{Kind::interruptedAnalysis, Kind::error, Kind::createCollection,
                                                Kind::downloadReady, Kind::trashOne, Kind::trashSelection,
                                                Kind::removeLocalPDF, Kind::localPDFRemoved, Kind::transferFailure}));
    EXPECT_EQ(alerts[1].message, "import failed");
    EXPECT_EQ(alerts[3].message, L10nCatalog::formattedText("library.download.ready.message",
                                                            {L10nCatalog::localizedText("library.untitled")}));
    EXPECT_EQ(alerts[6].message, world.flows->removalMessage);
    EXPECT_EQ(alerts[8].title, "Transfer failed");
    EXPECT_EQ(buttonIDs(alerts[8]), (std::vector<std::string>{"ok"}));
}

TEST(LibraryAlerts, ButtonsRunTheirActionsAndTheDismissStepsClearTheState) {
    SidebarWorld world(true);
    auto& s = *world.screen;
    auto& m = world.model();
    auto only = [&]() -> LibraryAlert {
        auto alerts = s.activeAlerts();
        EXPECT_EQ(alerts.size(), 1u);
        return alerts.empty() ? LibraryAlert{} : alerts.front();
    };
    auto press = [](const LibraryAlert& alert, const std::string& id) {
        for (const auto& button : alert.buttons)
            if (button.id == id) {
                button.action();
                alert.dismiss();
                return;
            }
        ADD_FAILURE() << "no button " << id;
    };

    // An import error alone: its text is the message, OK clears both texts.
    s.setImportError("bad file");
    m.setErrorMessage("model failure");
    auto error = only();
    EXPECT_EQ(error.message, "model failure");
    press(error, "ok");
    EXPECT_FALSE(s.importError());
    EXPECT_FALSE(m.errorMessage());

    // The analysis offer: skipping sends nothing, sending reports the id; both clear the marker.
    s.setInterruptedAnalysisFileId("f9");
    press(only(), "skip");
    EXPECT_FALSE(world.neighbours->called("reportInterruptedAnalysis:f9"));
    s.setInterruptedAnalysisFileId("f9");
    press(only(), "send");
    EXPECT_TRUE(world.neighbours->called("reportInterruptedAnalysis:f9"));
    EXPECT_FALSE(s.interruptedAnalysisFileId());

    // The download offer opens the paper it presents.
    s.setDownloadedPaperOffer(OpenPaper{.fileId = "f1", .title = "Paper"});
    press(only(), "open");
    EXPECT_FALSE(s.downloadedPaperOffer());
    EXPECT_EQ(world.flows->count("presentReader:f1:library"), 1u);

    // Trashing one: a document cleared by another path before the tap starts nothing, and the state still clears.
    m.setDocuments({document("d1")});
    s.setPendingTrashDoc(document("d1"));
    auto trash = only();
    s.setPendingTrashDoc(std::nullopt);
    press(trash, "trash");
    world.queue->runPending();
    EXPECT_EQ(world.providerCalls("patchItem"), 0u);
    s.setPendingTrashDoc(document("d1"));
    press(only(), "trash");
    EXPECT_FALSE(s.pendingTrashDoc());
    ASSERT_TRUE(world.queue->runUntil([&] { return world.providerCalls("patchItem") == 1; }));

    // The bulk confirmation counts the selection when it is built.
    m.setDocuments({document("a"), document("b"), document("c")});
    m.setSelectedDocumentIDs({"a", "b"});
    s.setPendingBulkTrash(true);
    auto bulk = only();
    EXPECT_EQ(bulk.message, L10nCatalog::formattedText("library.org.bulk.confirm_trash", {std::int64_t(2)}));
    EXPECT_EQ(bulk.buttons[1].role, Role::destructive);
    press(bulk, "cancel");
    EXPECT_FALSE(s.pendingBulkTrash());

    // The removal takes the pending removal before clearing it.
    s.setPendingLocalPDFRemoval(PendingLocalPDFRemoval::one(document("d7")));
    press(only(), "remove");
    EXPECT_FALSE(s.pendingLocalPDFRemoval());
    EXPECT_EQ(world.flows->count("removeLocalPDFs:single-d7"), 1u);

    // A transfer failure with both actions: action, also-action, OK; an action clears the failure first.
    auto doc = document("d5");
    m.setPDFTransferFailure(PDFTransferFailure{PDFTransferFailureKind::download, "gone",
                                               PDFTransferAction::locateLinkedFile(doc),
                                               PDFTransferAction::chooseLinkedFolder(doc)});
    auto failure = only();
    EXPECT_EQ(failure.title, "Transfer failed");
    EXPECT_EQ(buttonIDs(failure), (std::vector<std::string>{"action", "alsoAction", "ok"}));
    EXPECT_EQ(failure.buttons[0].title, L10nCatalog::localizedText("linked.locate"));
    EXPECT_EQ(failure.buttons[1].title, L10nCatalog::localizedText("linked.base.choose"));
    EXPECT_EQ(failure.buttons[2].role, Role::cancel);
    press(failure, "alsoAction");
    EXPECT_FALSE(m.pdfTransferFailure());
    EXPECT_EQ(world.flows->count("transferAction:1"), 1u);
}

TEST(LibraryAlerts, ABlankCollectionNameCannotBeConfirmed) {
    SidebarWorld world(true);
    auto& s = *world.screen;
    LibraryAlerts alerts(s);
    s.startCreateCollection();
    ASSERT_TRUE(alerts.isPresented());
    EXPECT_TRUE(alerts.hasTextField());
    EXPECT_EQ(alerts.placeholder().toStdString(), L10nCatalog::localizedText("library.org.create_collection_prompt"));

    for (const char* blank : {"", "   ", " \n\t "}) {
        alerts.setFieldText(blank);
        EXPECT_FALSE(alerts.buttons()[1].toMap()["enabled"].toBool()) << blank;
        EXPECT_FALSE(alerts.pressDefault()) << blank;
    }
    EXPECT_TRUE(alerts.isPresented());
    alerts.setFieldText("Reading group");
    EXPECT_TRUE(alerts.buttons()[1].toMap()["enabled"].toBool());
    EXPECT_TRUE(alerts.pressDefault());  // Return
    EXPECT_FALSE(s.showCreateCollection());
    ASSERT_TRUE(world.queue->runUntil([&] { return world.providerCalls("createCollection") == 1; }));
    EXPECT_EQ(world.provider->log->calls("createCollection").front().arguments[1], "Reading group");
}

TEST(LibraryAlerts, OneDialogShowsTheFirstAlertAndTheNextAfterItCloses) {
    SidebarWorld world(true);
    auto& s = *world.screen;
    LibraryAlerts alerts(s);
    EXPECT_FALSE(alerts.isPresented());

    s.setPendingTrashDoc(document("d1"));
    s.setImportError("import failed");
    // The trash confirmation came first and stays up; the error waits.
    EXPECT_EQ(alerts.kindName(), "trashOne");
    alerts.cancel();  // Escape: the cancel button
    EXPECT_FALSE(s.pendingTrashDoc());
    EXPECT_FALSE(alerts.isPresented());
    alerts.dialogClosed();
    EXPECT_EQ(alerts.kindName(), "error");
    EXPECT_EQ(alerts.message(), "import failed");

    // An alert whose state is cleared elsewhere goes away.
    s.setImportError(std::nullopt);
    EXPECT_FALSE(alerts.isPresented());
    s.setLocalPDFRemovedMessage("Removed 2");
    EXPECT_EQ(alerts.kindName(), "localPDFRemoved");
    EXPECT_TRUE(alerts.press("ok"));
    EXPECT_FALSE(s.localPDFRemovedMessage());
    alerts.dialogClosed();
    EXPECT_FALSE(alerts.isPresented());
}

}  // namespace
}  // namespace quillar::test

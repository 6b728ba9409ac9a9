// Removing stored PDFs from the library screen: the confirmation's count follows the files of the active account,
// unsafe file ids count as not stored, and the selection is updated whatever was removed.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "tests/library/screen/flows/LibraryFlowsTestSupport.h"

namespace quillar::test {
namespace {

void store(const std::string& fileID) {
    writeBytes(AccountDataRoot::activeRoot() / "files" / (fileID + ".pdf"), onePagePDF());
}

std::string confirmSelected(std::int64_t count) {
    return L10nCatalog::formattedText("library.local_pdf.confirm_selected", {count});
}

TEST(LibraryRemovalFlow, TheSelectionCountsOnlyStoredCopiesOfTheActiveAccount) {
    FlowWorld world;
    auto& s = *world.screen;
    // Five selected; two stored; one id that would name a file outside "files".
    world.model().setDocuments({document("d1", "F1"), document("d2", "F2"), document("d3"), document("d4", "F4"),
                                document("d5", "../F5")});
    store("F1");
    store("F4");
    writeBytes(AccountDataRoot::activeRoot() / "F5.pdf", "%PDF-");
    world.model().setSelectedDocumentIDs({"d1", "d2", "d3", "d4", "d5"});
    EXPECT_EQ(world.flows->localPDFRemovalMessage(), "");  // nothing pending
    s.setPendingLocalPDFRemoval(PendingLocalPDFRemoval::selected());
    EXPECT_EQ(world.flows->localPDFRemovalMessage(), confirmSelected(2));

    platform::Defaults::standard().setString("quillar.zozudu.activeAccountID", "other");
    EXPECT_EQ(world.flows->localPDFRemovalMessage(), confirmSelected(0));
    platform::Defaults::standard().remove("quillar.zozudu.activeAccountID");

    world.flows->removeLocalPDFs(PendingLocalPDFRemoval::selected());
    EXPECT_EQ(s.localPDFRemovedMessage(),
              L10nCatalog::formattedText("library.local_pdf.removed_count", {std::int64_t(2)}));
    EXPECT_TRUE(world.model().selectedDocumentIDs().empty());
    EXPECT_TRUE(std::filesystem::exists(AccountDataRoot::activeRoot() / "F5.pdf"));

    // Nothing left to remove: no message, and the selection is emptied all the same.
    s.setLocalPDFRemovedMessage(std::nullopt);
    world.model().setSelectedDocumentIDs({"d1", "d3"});
    world.flows->removeLocalPDFs(PendingLocalPDFRemoval::selected());
    EXPECT_FALSE(s.localPDFRemovedMessage());
    EXPECT_TRUE(world.model().selectedDocumentIDs().empty());
}

TEST(LibraryRemovalFlow, OneDocumentsRemovalNamesItOrUntitledAndLeavesTheSelection) {
    const auto untitled = L10nCatalog::localizedText("library.untitled");
    const struct {
        const char* what;
        std::string title;
        bool stored;
        std::string shownTitle;
    } cases[] = {
        {"titled", "On Trees", true, "On Trees"},
        {"empty title", "", true, untitled},
        {"no stored copy", "On Trees", false, "On Trees"},
    };
    for (const auto& c : cases) {
        FlowWorld world;
        auto& s = *world.screen;
        const auto doc = document("d1", "F1", c.title);
        world.model().setDocuments({doc, document("d2")});
        if (c.stored) store("F1");
        world.model().setSelectedDocumentIDs({"d1", "d2"});
        s.setPendingLocalPDFRemoval(PendingLocalPDFRemoval::one(doc));
        EXPECT_EQ(world.flows->localPDFRemovalMessage(),
                  L10nCatalog::formattedText("library.local_pdf.confirm_one", {c.shownTitle}))
            << c.what;
        world.flows->removeLocalPDFs(PendingLocalPDFRemoval::one(doc));
        if (c.stored)
            EXPECT_EQ(s.localPDFRemovedMessage(),
                      L10nCatalog::formattedText("library.local_pdf.removed", {c.shownTitle}))
                << c.what;
        else
            EXPECT_FALSE(s.localPDFRemovedMessage()) << c.what;
        EXPECT_EQ(world.model().selectedDocumentIDs(), std::set<std::string>{"d2"}) << c.what;
        EXPECT_FALSE(PDFFileStore::hasPDF("F1"));
    }
    FlowWorld world;
    world.flows->removeLocalPDFs(std::nullopt);  // nothing pending: nothing happens
    EXPECT_FALSE(world.screen->localPDFRemovedMessage());
}

}  // namespace
}  // namespace quillar::test

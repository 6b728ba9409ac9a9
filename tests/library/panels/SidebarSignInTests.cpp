// The sidebar's sign-in card: the notice each outcome leaves, the button's state during an attempt, the refresh
// after a success, and the sample paper and sample collections of the signed-out list.
#include <gtest/gtest.h>

#include <QWindow>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"
#include "Quillar/library/panels/models/LibraryAccountSheetModel.h"
#include "Quillar/library/panels/models/LibrarySidebarModel.h"
#include "Quillar/library/panels/SidebarSignInRules.h"
#include "tests/library/panels/LibrarySidebarTestSupport.h"

namespace quillar::test {
namespace {

using Reason = QuillarAnalytics::FailureReason;
using Row = LibrarySidebarRow;

const Row& rowWithID(const std::vector<Row>& rows, const std::string& id) {
    static const Row none;
    for (const auto& row : rows)
        if (row.id == id) return row;
    ADD_FAILURE() << "no row " << id;
    return none;
}

struct SignInWorld : SidebarWorld {
    QWindow window;
    SignInWorld() : SidebarWorld(false) {
        ZozuduSession::shared().setKeyWindowSourceForTesting([this]() -> QObject* { return &window; });
    }
};

TEST(SidebarSignIn, EachOutcomeLeavesItsNotice) {
    struct Case {
        std::optional<Reason> outcome;
        std::optional<SignInFailureNotice> notice;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt},
        {Reason::cancelled, std::nullopt},
        {Reason::network, SignInFailureNotice::network},
        {Reason::notConfigured, SignInFailureNotice::unavailable},  // no Zozudu client in this build
        {Reason::unsigned_, SignInFailureNotice::other},
        {Reason::unbound, SignInFailureNotice::other},
        {Reason::auth, SignInFailureNotice::other},
        {Reason::rejected, SignInFailureNotice::other},
        {Reason::unknown, SignInFailureNotice::other},
    };
    for (const auto& c : cases) EXPECT_EQ(signInNotice(c.outcome), c.notice);

    SignInWorld world;
    LibrarySidebarModel sidebar(*world.screen);
    world.flows->signInOutcome = Reason::network;
    world.screen->startSidebarSignIn();
    ASSERT_TRUE(world.queue->runUntil([&] { return !world.screen->isSigningInFromSidebar(); }));
    EXPECT_EQ(world.screen->sidebarSignInNotice(), SignInFailureNotice::network);
    auto rows = sidebar.rows();
    EXPECT_EQ(rowWithID(rows, "notice").title, L10nCatalog::localizedText("library.sign_in.failed.network"));
    EXPECT_EQ(rowWithID(rows, "notice").tint, "orange");
    EXPECT_EQ(rowWithID(rows, "signIn").title, L10nCatalog::localizedText("library.sign_in.retry"));

    world.flows->signInOutcome = Reason::auth;
    world.screen->startSidebarSignIn();
    ASSERT_TRUE(world.queue->runUntil([&] { return !world.screen->isSigningInFromSidebar(); }));
    EXPECT_EQ(rowWithID(sidebar.rows(), "notice").title, L10nCatalog::localizedText("library.sign_in.failed"));
    EXPECT_EQ(world.flows->count("signIn:sidebar"), 2u);

    // Where sign-in cannot run at all, the notice says so and trying again is not offered.
    world.flows->signInOutcome = Reason::notConfigured;
    world.screen->startSidebarSignIn();
    ASSERT_TRUE(world.queue->runUntil([&] { return !world.screen->isSigningInFromSidebar(); }));
    rows = sidebar.rows();
    EXPECT_EQ(rowWithID(rows, "notice").title, L10nCatalog::localizedText("library.sign_in.unavailable"));
    EXPECT_EQ(rowWithID(rows, "signIn").title, L10nCatalog::localizedText("library.sign_in"));
}

TEST(SidebarSignIn, ASignInThatCannotRunNeverReadsAsSigningInBesideItsNotice) {
    ZozuduSession& session = ZozuduSession::shared();
    session.resetForTesting();
    session.setBackend(nullptr);  // no Zozudu client: sign-in is not configured
    LibraryAccountSheetModel sheet(session);
    std::optional<Reason> outcome;
    session.signIn(nullptr, "account_sheet", [&](std::optional<Reason> reason) { outcome = reason; });
    EXPECT_EQ(outcome, Reason::notConfigured);
    sheet.setSignInNotice(QString::fromStdString(std::string(rawValue(*signInNotice(outcome)))));
    EXPECT_EQ(sheet.noticeKey(), "library.sign_in.unavailable");
    EXPECT_EQ(sheet.signInKey(), "account.sign_in_dismiss_first") << "no retry where sign-in cannot run";
    EXPECT_NE(sheet.subtitle().toStdString(), L10nCatalog::localizedText("zozudu.status.signing_in"));
    EXPECT_TRUE(session.statusMessage().empty());
    session.resetForTesting();
}

TEST(SidebarSignIn, WithoutAKeyWindowNothingIsAttemptedAndTheNoticeIsOther) {
    SidebarWorld world(false);
    ZozuduSession::shared().setKeyWindowSourceForTesting([]() -> QObject* { return nullptr; });
    ASSERT_TRUE(world.finish(world.screen->signInFromSidebar()));
    EXPECT_EQ(world.screen->sidebarSignInNotice(), SignInFailureNotice::other);
    EXPECT_TRUE(world.flows->calls.empty());
}

TEST(SidebarSignIn, TheButtonDisablesAtOnceAndACancelLeavesTheCardAsItWas) {
    SignInWorld world;
    LibrarySidebarModel sidebar(*world.screen);
    world.screen->setSidebarSignInNotice(SignInFailureNotice::other);
    world.flows->holdsSignIn = true;
    world.flows->signInOutcome = Reason::cancelled;

    world.screen->startSidebarSignIn();
    // Both fields change before the attempt returns: the blurb shows and the button is busy and disabled.
    EXPECT_TRUE(world.screen->isSigningInFromSidebar());
    EXPECT_FALSE(world.screen->sidebarSignInNotice());
    auto rows = sidebar.rows();
    EXPECT_EQ(rowWithID(rows, "notice").title, L10nCatalog::localizedText("library.signed_out.blurb"));
    EXPECT_TRUE(rowWithID(rows, "signIn").isBusy);
    EXPECT_FALSE(rowWithID(rows, "signIn").isActionable());
    EXPECT_FALSE(sidebar.activate("signIn"));  // a second press starts nothing
    EXPECT_EQ(world.flows->count("signIn:sidebar"), 1u);

    world.flows->heldSignIn(Reason::cancelled);
    EXPECT_FALSE(world.screen->isSigningInFromSidebar());
    EXPECT_FALSE(world.screen->sidebarSignInNotice());
    EXPECT_EQ(rowWithID(sidebar.rows(), "signIn").title, L10nCatalog::localizedText("library.sign_in"));
}

TEST(SidebarSignIn, ASuccessShowsTheLibraryAndRefreshesOnce) {
    SignInWorld world;
    LibrarySidebarModel sidebar(*world.screen);
    world.provider->documentsAnswer = {document("d1", "f1")};
    AccountDataRoot::setActiveAccountID(std::string("acct-a"));
    auto done = world.screen->signInFromSidebar();
    EXPECT_TRUE(sidebar.isSignedIn());
    EXPECT_FALSE(world.screen->sidebarSignInNotice());
    ASSERT_TRUE(world.finish(done));
    // The screen's own reaction to the sign-in asks for the same refresh; it waits for this one.
    EXPECT_EQ(world.providerCalls("documents"), 1u);
    EXPECT_EQ(world.model().documents().size(), 1u);
}

TEST(SidebarSignIn, TheSampleCollectionsShowOnlyWithCollectionsAndASampleDocument) {
    SidebarWorld world(false);
    LibrarySidebarModel sidebar(*world.screen);
    auto& m = world.model();
    auto hasAllRow = [&] {
        for (const auto& row : sidebar.rows())
            if (row.kind == Row::Kind::allDocuments) return true;
        return false;
    };
    m.setDocuments({document("sample-1"), document("d2")});
    EXPECT_FALSE(hasAllRow());  // no collections
    m.setCollections({RemoteCollection{"S", "Sample set", std::nullopt, std::nullopt}});
    m.setDocuments({document("d1"), document("xsample-2")});
    EXPECT_FALSE(hasAllRow());  // no id begins with "sample-"
    m.setDocuments({document("d1"), document("sample-2"), document("d3")});
    m.setSelectedTags({"ignored"});
    ASSERT_TRUE(hasAllRow());

    const auto rows = sidebar.rows();
    const auto& all = rowWithID(rows, "sample:all");
    EXPECT_EQ(all.count, 3);  // every document, whatever the tags
    EXPECT_TRUE(all.isSelected);
    EXPECT_EQ(rowWithID(rows, "collection:S").section, L10nCatalog::localizedText("library.section.collections"));
    EXPECT_EQ(rows.back().kind, Row::Kind::localPDFs);  // the local PDFs come after the sample collections

    m.setCollectionFilter(LibraryCollectionFilter::collection("S"));
    m.setSelectedDocumentIDs({"d1"});
    EXPECT_TRUE(sidebar.activate("sample:all"));
    EXPECT_EQ(m.collectionFilter(), LibraryCollectionFilter(LibraryCollectionFilter::Kind::all));
    EXPECT_TRUE(m.selectedDocumentIDs().empty());
    EXPECT_EQ(world.flows->count("showDocuments"), 1u);
}

TEST(SidebarSignIn, TheSampleButtonOpensTheSamplePaper) {
    SidebarWorld world(false);
    ASSERT_TRUE(world.finish(world.screen->openSamplePaper()));
    ASSERT_EQ(world.flows->calls.size(), 1u);
    EXPECT_TRUE(world.flows->calls.front().starts_with("openDocument:sample-"));
    EXPECT_TRUE(world.flows->calls.front().ends_with(":sample"));
}

}  // namespace
}  // namespace quillar::test

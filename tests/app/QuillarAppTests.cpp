#include <gtest/gtest.h>

#include "Quillar/app/models/QuillarApp.h"
#include "Quillar/library/import/models/IncomingPDFStore.h"
#include "Quillar/notes/models/NotesLinkInbox.h"
#include "Quillar/translation/TranslationHostClientAPI.h"
#include "tests/support/RecordingTelemetry.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

TEST(QuillarAppStartup, RunsItsStepsInTheirFixedOrderAndSkipsEmptyOnes) {
    std::vector<std::string> calls;
    auto record = [&calls](const char* name) { return [&calls, name] { calls.push_back(name); }; };
    QuillarApp::Services services;
    services.startObservability = record("observability");
    services.startPreferenceMirror = record("preferences");
    services.installMemoryWarningObserver = record("memory");
    services.createTransferSession = record("transfers");
    services.registerIndexMaintenance = record("index");
    services.installAwayTranslationSwitch = record("away");
    services.installPairedHostCredentialsProvider = record("key");
    QuillarApp::runStartup(services);
    EXPECT_EQ(calls, (std::vector<std::string>{"observability", "preferences", "memory", "transfers", "index", "away",
                                               "key"}));

    calls.clear();
    services.registerIndexMaintenance = nullptr;  // the program's entry has not filled it
    QuillarApp::runStartup(services);
    EXPECT_EQ(calls.size(), 6u);
}

class ScriptedHostClient final : public TranslationHostClientAPI {
public:
    std::optional<PairedTranslationHost> host;
    std::optional<std::string> key;
    std::optional<PairedTranslationHost> paired() const override { return host; }
    std::optional<std::string> storedKeyText() const override { return key; }
};

TEST(QuillarAppStartup, ThePairedHostKeyNeedsAPairedHostAStoredKeyAndValidBase64) {
    ScriptedHostClient client;
    client.key = "AAEC/w==";
    EXPECT_EQ(QuillarApp::pairedHostKey(client), std::nullopt) << "no paired host, though a key is stored";
    client.host = PairedTranslationHost{"host-1", "Desk"};
    EXPECT_EQ(QuillarApp::pairedHostKey(client), (std::vector<std::uint8_t>{0, 1, 2, 255}));
    client.key = "not base64!";
    EXPECT_EQ(QuillarApp::pairedHostKey(client), std::nullopt);
    client.key.reset();
    EXPECT_EQ(QuillarApp::pairedHostKey(client), std::nullopt);
    EXPECT_EQ(QuillarApp::pairedHostKey(UnpairedTranslationHostClient()), std::nullopt);
}

class OpenURLTests : public ::testing::Test {
protected:
    OpenURLTests() { drain(); }
    ~OpenURLTests() override {
        drain();
        NotesLinkInbox::shared().setPending(std::nullopt);
    }
    static void drain() {
        while (IncomingPDFStore::shared().takeNext()) {
        }
    }
    test::IsolatedAppFolders folders_;
    test::InstalledRecordingTelemetry telemetry_;
};

TEST_F(OpenURLTests, NotesLinksGoToTheInboxAndFilesToTheIncomingQueue) {
    QuillarApp::handleOpenURL(QUrl("quillar-zozudu://open?doc=K&page=3"));
    const auto& pending = NotesLinkInbox::shared().pending();
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->documentId, "K");
    EXPECT_EQ(pending->page, 2);
    ASSERT_EQ(telemetry_.analytics->events().size(), 1u);
    EXPECT_EQ(telemetry_.analytics->events()[0].first, "Feature.used");
    EXPECT_EQ(telemetry_.analytics->events()[0].second, (AnalyticsParameters{{"feature", "notes_folder_link"}}));

    QuillarApp::handleOpenURL(QUrl("quillar-zozudu://open?doc=L"));
    EXPECT_EQ(NotesLinkInbox::shared().pending()->documentId, "L") << "a newer link replaces one not yet taken";

    for (const char* dropped : {"quillar-zozudu://open?page=3", "quillar-zozudu://auth?doc=K", "https://x"}) {
        QuillarApp::handleOpenURL(QUrl(dropped));
        EXPECT_EQ(NotesLinkInbox::shared().pending()->documentId, "L") << dropped;
    }
    EXPECT_TRUE(IncomingPDFStore::shared().queue().isEmpty());
    EXPECT_EQ(telemetry_.analytics->events().size(), 2u);

    QuillarApp::handleOpenURL(QUrl("file:///x/a.pdf"));
    EXPECT_EQ(IncomingPDFStore::shared().queue(), QList<QUrl>{QUrl("file:///x/a.pdf")});
}

TEST(QuillarAppLaunchArguments, PathsBecomeAbsoluteFileURLsAgainstTheLaunchersFolder) {
    struct Case {
        const char* argument;
        const char* expected;
    };
    const Case cases[] = {
        {"a.pdf", "file:///home/u/a.pdf"},
        {"../v/b c.pdf", "file:///home/v/b c.pdf"},
        {"/tmp/x.pdf", "file:///tmp/x.pdf"},
        {"file:///tmp/y.pdf", "file:///tmp/y.pdf"},
        {"quillar-zozudu://open?doc=K", "quillar-zozudu://open?doc=K"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuillarApp::urlFromLaunchArgument(c.argument, "/home/u"), QUrl(c.expected)) << c.argument;
    }
}

TEST(QuillarAppPhase, HooksRunOnChangesOnlyAndInTheirOrder) {
    QuillarApp app;
    std::vector<std::string> calls;
    app.addBackgroundHook("index-maintenance", [&] { calls.push_back("arm"); });
    app.addActiveHook("prefetcher", [&] { calls.push_back("prefetcher"); });
    app.addActiveHook("card-maker", [&] { calls.push_back("card-maker"); });
    app.addActiveHook("host-controller", [&] { calls.push_back("host-controller"); });

    app.notePhase(ApplicationState::active);  // the first phase seen
    EXPECT_TRUE(calls.empty());
    app.notePhase(ApplicationState::active);
    app.notePhase(ApplicationState::inactive);
    EXPECT_TRUE(calls.empty());
    app.notePhase(ApplicationState::background);
    app.notePhase(ApplicationState::active);
    EXPECT_EQ(calls, (std::vector<std::string>{"arm", "prefetcher", "card-maker", "host-controller"}));

    EXPECT_EQ(QuillarApp::phaseOf(true, false), ApplicationState::background);
    EXPECT_EQ(QuillarApp::phaseOf(false, true), ApplicationState::inactive);
    EXPECT_EQ(QuillarApp::phaseOf(true, true), ApplicationState::active);
}

}  // namespace
}  // namespace quillar

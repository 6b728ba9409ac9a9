#include <gtest/gtest.h>

#include <stdexcept>

#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/support/SignalCounter.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar {
namespace {

class ScriptedTokenStore final : public ZozuduTokenStoreAPI {
public:
    explicit ScriptedTokenStore(std::function<ZozuduTokenLookup()> answer) : answer_(std::move(answer)) {}
    ZozuduTokenLookup activeAccount() override { return answer_(); }

private:
    std::function<ZozuduTokenLookup()> answer_;
};

class ZozuduSessionRestoreTests : public ::testing::Test {
protected:
    ZozuduSessionRestoreTests() { session().resetForTesting(); }
    ~ZozuduSessionRestoreTests() override { session().resetForTesting(); }

    static ZozuduSession& session() { return ZozuduSession::shared(); }

    void restore() {
        bool done = false;
        session().restoreSession([&done] { done = true; });
        ASSERT_TRUE(queue_->runUntil([&done] { return done; }));
    }

    test::IsolatedAppFolders folders_;
    test::InstalledWaitingMainQueue queue_;
};

TEST_F(ZozuduSessionRestoreTests, StoredAccountsDecideTheSignInState) {
    const ZozuduStoredAccount ada{"12345", "ada"};
    struct Case {
        const char* name;
        std::shared_ptr<ZozuduTokenStoreAPI> store;
        bool signedIn;
    };
    const Case cases[] = {
        {"no store installed", nullptr, false},
        {"nothing stored", std::make_shared<ScriptedTokenStore>([] { return ZozuduTokenLookup::missing(); }), false},
        {"an account stored", std::make_shared<ScriptedTokenStore>([&] { return ZozuduTokenLookup::found(ada); }), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session().resetForTesting();
        session().setTokenStore(c.store);
        EXPECT_FALSE(session().hasResolvedAuthState());
        restore();
        EXPECT_TRUE(session().hasResolvedAuthState());
        EXPECT_EQ(session().isSignedIn(), c.signedIn);
        if (c.signedIn) {
            EXPECT_EQ(session().activeAccount(), ada);
        }
    }
}

TEST_F(ZozuduSessionRestoreTests, AnUnavailableStoreDefersTheDecisionUntilALaterRestore) {
    bool locked = true;
    session().setTokenStore(std::make_shared<ScriptedTokenStore>([&locked] {
        return locked ? ZozuduTokenLookup::unavailable() : ZozuduTokenLookup::found({"7", "grace"});
    }));
    test::SignalCounter changes(&session(), &ZozuduSession::authStateChanged);
    restore();
    EXPECT_FALSE(session().hasResolvedAuthState());
    EXPECT_FALSE(session().isSignedIn());
    EXPECT_EQ(changes.count(), 0);

    locked = false;
    restore();
    EXPECT_TRUE(session().hasResolvedAuthState());
    EXPECT_TRUE(session().isSignedIn());
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(ZozuduSessionRestoreTests, AStoreThatThrowsCountsAsUnavailable) {
    session().setTokenStore(std::make_shared<ScriptedTokenStore>([]() -> ZozuduTokenLookup {
        throw std::runtime_error("secret service went away");
    }));
    restore();
    EXPECT_FALSE(session().hasResolvedAuthState());
}

}  // namespace
}  // namespace quillar

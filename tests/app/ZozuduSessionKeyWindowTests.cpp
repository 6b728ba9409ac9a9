#include <gtest/gtest.h>

#include <QWindow>

#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {
namespace {

class ZozuduSessionKeyWindowTests : public ::testing::Test {
protected:
    ZozuduSessionKeyWindowTests() { ZozuduSession::shared().resetForTesting(); }
    ~ZozuduSessionKeyWindowTests() override { ZozuduSession::shared().resetForTesting(); }
};

TEST_F(ZozuduSessionKeyWindowTests, AVisibleWindowIsTheKeyWindowAndAHiddenOneIsNot) {
    QWindow hidden;
    EXPECT_EQ(ZozuduSession::shared().keyWindow(), nullptr);

    QWindow shown;
    shown.resize(200, 100);
    shown.show();
    EXPECT_EQ(ZozuduSession::shared().keyWindow(), &shown);
    shown.hide();
    EXPECT_EQ(ZozuduSession::shared().keyWindow(), nullptr);
}

TEST_F(ZozuduSessionKeyWindowTests, ASourceSetForTestsAnswersUntilTheSessionIsReset) {
    QWindow window;
    ZozuduSession::shared().setKeyWindowSourceForTesting([&window]() -> QObject* { return &window; });
    EXPECT_EQ(ZozuduSession::shared().keyWindow(), &window);
    ZozuduSession::shared().resetForTesting();
    EXPECT_EQ(ZozuduSession::shared().keyWindow(), nullptr);
}

}  // namespace
}  // namespace quillar

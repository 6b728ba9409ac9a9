#include <gtest/gtest.h>

#include <fstream>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AppFolders.h"
#include "Platform/files/FileError.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;
namespace fs = std::filesystem;

namespace {

class AccountDataRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        token = NotificationCenter::defaultCenter().addObserver(
            AccountDataRoot::accountDidChangeNotification, nullptr, [this](const Notification& n) {
                posted.push_back(n.object.has_value() ? std::any_cast<std::string>(n.object) : "<none>");
            });
    }
    test::IsolatedAppFolders folders;
    std::shared_ptr<ObservationToken> token;
    std::vector<std::string> posted;
};

}  // namespace

TEST_F(AccountDataRootTest, RootsOfNoneEmptyAndAnId) {
    fs::path product = platform::AppFolders::productFolder();
    EXPECT_EQ(AccountDataRoot::root(std::nullopt), product);
    EXPECT_EQ(AccountDataRoot::root(""), product);
    EXPECT_EQ(AccountDataRoot::root("42"), product / "accounts" / "42");
    EXPECT_FALSE(fs::exists(product));
    EXPECT_EQ(AccountDataRoot::activeRoot(), product);
    AccountDataRoot::setActiveAccountID("1234567");
    EXPECT_EQ(AccountDataRoot::activeRoot(), product / "accounts" / "1234567");
    EXPECT_EQ(AccountDataRoot::ensureDirectory(AccountDataRoot::activeRoot() / "files"),
              product / "accounts" / "1234567" / "files");
    EXPECT_TRUE(fs::is_directory(product / "accounts" / "1234567" / "files"));
}

TEST_F(AccountDataRootTest, ChangesPostOnceWithTheNewId) {
    AccountDataRoot::setActiveAccountID("1");
    AccountDataRoot::setActiveAccountID("1");
    AccountDataRoot::setActiveAccountID("2");
    AccountDataRoot::setActiveAccountID(std::nullopt);
    AccountDataRoot::setActiveAccountID(std::nullopt);
    EXPECT_EQ(posted, (std::vector<std::string>{"1", "2", "<none>"}));
    EXPECT_FALSE(platform::Defaults::standard().contains(AccountDataRoot::activeAccountIDKey));
}

TEST_F(AccountDataRootTest, IdsThatAreNotFolderNamesAreRefused) {
    for (const char* bad : {"..", "../..", "a/b", ".", "x y"}) {
        EXPECT_THROW(AccountDataRoot::root(std::string(bad)), AccountDataRootError) << bad;
        EXPECT_THROW(AccountDataRoot::setActiveAccountID(std::string(bad)), AccountDataRootError) << bad;
        EXPECT_THROW(AccountDataRoot::removeAccountData(bad), AccountDataRootError) << bad;
    }
    EXPECT_THROW(AccountDataRoot::removeAccountData(""), AccountDataRootError);
    EXPECT_TRUE(posted.empty());
    // A tampered stored id is read as no account rather than as a path.
    platform::Defaults::standard().setString(AccountDataRoot::activeAccountIDKey, "../..");
    EXPECT_EQ(AccountDataRoot::activeRoot(), platform::AppFolders::productFolder());
}

TEST_F(AccountDataRootTest, RemovalMarksTheIdFirstAndRemovesOnlyItsFolder) {
    fs::path mine = AccountDataRoot::ensureDirectory(AccountDataRoot::root("7") / "meta");
    fs::path other = AccountDataRoot::ensureDirectory(AccountDataRoot::root("8"));
    std::ofstream(mine / "x.json") << "{}";
    AccountDataRoot::removeAccountData("7");
    EXPECT_FALSE(fs::exists(mine.parent_path()));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(AccountDataRoot::wasRemoved("7"));
    // Missing folder: the error reaches the caller and the id stays marked.
    EXPECT_THROW(AccountDataRoot::removeAccountData("9"), platform::FileError);
    EXPECT_TRUE(AccountDataRoot::wasRemoved("9"));
}

#include <gtest/gtest.h>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/library/import/linked/LinkedFilesSettings.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

NotesFolderStore::BookmarkData bytes(const std::string& text) { return {text.begin(), text.end()}; }

LinkedFilesSettings sample() {
    LinkedFilesSettings s;
    s.bookmark = bytes("/home/me/Papers");
    s.folderName = "Papers";
    s.rules = {{"/Users/me/", "Lib/"}, {"C:\\x\\", ""}};
    s.located["K1"] = {"a/b.pdf", std::nullopt};
    s.located["K2"] = {std::nullopt, bytes("/elsewhere/c.pdf")};
    return s;
}

TEST(LinkedFilesSettings, FileFormHasSortedKeysEscapedSlashesAndBase64) {
    const std::string expected =
        R"({"bookmark":"L2hvbWUvbWUvUGFwZXJz","folderName":"Papers",)"
        R"("located":{"K1":{"relative":"a\/b.pdf"},"K2":{"bookmark":"L2Vsc2V3aGVyZS9jLnBkZg=="}},)"
        R"("rules":[{"from":"\/Users\/me\/","to":"Lib\/"},{"from":"C:\\x\\","to":""}]})";
    EXPECT_EQ(sample().encoded(), expected);
    EXPECT_EQ(LinkedFilesSettings::decoded(expected), sample());
    EXPECT_EQ(LinkedFilesSettings{}.encoded(), R"({"located":{},"rules":[]})");
    // Slashes may also come unescaped.
    EXPECT_EQ(LinkedFilesSettings::decoded(R"({"located":{"K1":{"relative":"a/b.pdf"}}})")->located.at("K1").relative,
              "a/b.pdf");
}

TEST(LinkedFilesSettings, ReadingIsLenientPerKey) {
    struct Case {
        const char* json;
        bool keepsBookmark, keepsName, keepsRules, keepsLocated;
    };
    const std::string base = R"("bookmark":"L2hvbWUvbWUvUGFwZXJz","folderName":"Papers")";
    for (
        const Case& c : {
            Case{
                R"("rules":{"from":"/a/"},"located":{"K1":{"relative":"a\/b.pdf"},"K2":{"bookmark":"L2Vsc2V3aGVyZS9jLnBkZg=="}})",
                true, true, false, true},
            Case{
                R"("rules":[{"from":"\/Users\/me\/","to":"Lib\/"},{"from":"\/x\/"}],"located":{"K1":{"relative":"a\/b.pdf"},"K2":{"bookmark":"L2Vsc2V3aGVyZS9jLnBkZg=="}})",
                true, true, false, true},
            Case{
                R"("rules":[{"from":"\/Users\/me\/","to":"Lib\/"},{"from":"C:\\x\\","to":""}],"located":{"K1":{"relative":7}})",
                true, true, true, false},
        }) {
        const auto decoded = LinkedFilesSettings::decoded("{" + base + "," + c.json + "}");
        ASSERT_TRUE(decoded) << c.json;
        EXPECT_EQ(decoded->bookmark.has_value(), c.keepsBookmark);
        EXPECT_EQ(decoded->folderName.has_value(), c.keepsName);
        EXPECT_EQ(decoded->rules == sample().rules, c.keepsRules) << c.json;
        EXPECT_EQ(decoded->located == sample().located, c.keepsLocated) << c.json;
    }
    const auto badBytes = LinkedFilesSettings::decoded(R"({"bookmark":"not base64!","folderName":3,"rules":[]})");
    EXPECT_EQ(badBytes, LinkedFilesSettings{});
    EXPECT_FALSE(LinkedFilesSettings::decoded("[]"));
    EXPECT_FALSE(LinkedFilesSettings::decoded(std::string(100, '[')));
}

TEST(LinkedFilesSettings, SavesIntoTheAccountRootButNeverForARemovedAccount) {
    test::IsolatedAppFolders folders;
    EXPECT_EQ(LinkedFilesSettings::fileURL("acct1"), AccountDataRoot::root(std::string("acct1")) / "linked-files.json");
    EXPECT_EQ(LinkedFilesSettings::fileURL(""), AccountDataRoot::root(std::nullopt) / "linked-files.json");
    EXPECT_FALSE(std::filesystem::exists(LinkedFilesSettings::fileURL("acct1"))) << "naming creates nothing";

    sample().save("acct1");
    EXPECT_EQ(LinkedFilesSettings::load("acct1"), sample());
    EXPECT_EQ(test::readBytes(LinkedFilesSettings::fileURL("acct1")), sample().encoded());
    EXPECT_EQ(LinkedFilesSettings::load("nobody"), LinkedFilesSettings{});
    test::writeBytes(LinkedFilesSettings::fileURL("broken"), "{not json");
    EXPECT_EQ(LinkedFilesSettings::load("broken"), LinkedFilesSettings{});

    const std::string removed = "linked-removed-account";
    AccountDataRoot::ensureDirectory(AccountDataRoot::root(removed));
    AccountDataRoot::removeAccountData(removed);
    sample().save(removed);
    EXPECT_FALSE(std::filesystem::exists(AccountDataRoot::root(removed))) << "a late save brings nothing back";
}

}  // namespace
}  // namespace quillar

// Web links, the find tint and the linked base folder's provider.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/preferences/FindTintColor.h"
#include "Quillar/foundation/interface/WebLinks.h"
#include "Quillar/library/import/linked/LinkedFiles.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

using test::TemporaryFolder;

TEST(WebLinks, OwnSiteLinksAreRecognisedOnlyOffTheDesktop) {
    EXPECT_TRUE(isOwnSiteLink("HTTPS://quillar.app/help", false));
    EXPECT_TRUE(isOwnSiteLink("http://WWW.Quillar.App/faq?x=1", false));
    EXPECT_FALSE(isOwnSiteLink("https://quillar.app/help", true));
    EXPECT_FALSE(isOwnSiteLink("https://quillar.app.evil.example/", false));
    EXPECT_FALSE(isOwnSiteLink("https://user@other.example/", false));
    EXPECT_FALSE(isOwnSiteLink("mailto:help@quillar.app", false));
    EXPECT_FALSE(isOwnSiteLink("quillar.app/help", false));
}

TEST(WebLinks, OnlyWebAndMailLinksAreOpened) {
    for (const char* url : {"https://example.org/a", "HTTP://example.org", "mailto:someone@example.org"})
        EXPECT_TRUE(isOpenableWebLink(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "http:", "https:///path",
                            "/usr/bin/xterm", "", "quillar-zozudu://open?doc=1"})
        EXPECT_FALSE(isOpenableWebLink(url)) << url;
}

TEST(WebLinks, LegalPagesFollowTheSiteLanguage) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> languages{
        {"en-US", "en"},        {"pt-PT", "pt-BR"}, {"zh-TW", "zh-Hant"}, {"zh-Hant-HK", "zh-Hant"},
        {"zh_Hans_CN", "zh-Hans"}, {"zh", "zh-Hans"}, {"no", "nb"},          {"in", "id"},
        {"uk", std::nullopt},   {"", std::nullopt}, {"--", std::nullopt}};
    for (const auto& [code, web] : languages) EXPECT_EQ(webLanguageCode(code), web) << code;

    EXPECT_EQ(legalPageURL("terms", "en"), "https://quillar.app/legal/terms.html");
    EXPECT_EQ(legalPageURL("terms", "ja-JP"), "https://quillar.app/legal/terms-ja.html");
    EXPECT_EQ(legalPrivacyURL("en"), "https://quillar.app/legal/privacy-en.html");
    EXPECT_EQ(legalPrivacyURL("uk"), "https://quillar.app/legal/privacy.html");

    EXPECT_EQ(legalLinkedMarkdown("I agree to the [Terms of Use](terms) and the [Privacy Notice](privacy).", "ja"),
              "I agree to the [Terms of Use](https://quillar.app/legal/terms-ja.html) and the "
              "[Privacy Notice](https://quillar.app/legal/privacy-ja.html).");
    EXPECT_EQ(legalLinkedMarkdown("See [elsewhere](https://example.org) [a] (b) [c](", "en"),
              "See elsewhere [a] (b) [c](");

    EXPECT_EQ(styledTextWithLinks("No account? [Create one](https://x.example/r?a=1&b=2) <now>."),
              "No account? <a href=\"https://x.example/r?a=1&amp;b=2\">Create one</a> &lt;now&gt;.");
    EXPECT_EQ(styledTextWithLinks("[a [b](c) & [d]"), "[a <a href=\"c\">b</a> &amp; [d]");
}

TEST(FindTint, StoredChoiceWithRedFallbackAndItsTwoAppearances) {
    TemporaryFolder folder;
    auto defaults = std::make_shared<platform::Defaults>(folder.path() / "d.json");
    EXPECT_EQ(storedFindTintColor(*defaults), FindTintColor::red);
    defaults->setString(findTintColorKey, "Blue");
    EXPECT_EQ(storedFindTintColor(*defaults), FindTintColor::red);
    defaults->setString(findTintColorKey, "blue");
    EXPECT_EQ(storedFindTintColor(*defaults), FindTintColor::blue);

    EXPECT_EQ(findTintStrongColor(FindTintColor::blue, false), (RGBA{0, 184 / 255.0, 199 / 255.0, 1}));
    EXPECT_EQ(findTintStrongColor(FindTintColor::blue, true), (RGBA{90 / 255.0, 220 / 255.0, 250 / 255.0, 1}));
    EXPECT_DOUBLE_EQ(findTintFillColor(FindTintColor::pink, true).alpha, 0.46);
    EXPECT_DOUBLE_EQ(findTintFillColor(FindTintColor::pink, false).alpha, 0.34);
}

TEST(LinkedFiles, ProviderIsJudgedFromThePathComponents) {
    struct Case {
        const char* path;
        LinkedCloudProvider provider;
    };
    for (const Case& c : {Case{"/home/a/Dropbox (Work)/Papers", LinkedCloudProvider::dropbox},
                          Case{"/home/a/ Google Drive /x", LinkedCloudProvider::googleDrive},
                          Case{"/home/a/マイドライブ", LinkedCloudProvider::googleDrive},
                          Case{"/home/a/OneDrive - Lab", LinkedCloudProvider::oneDrive},
                          Case{"/home/a/Mobile Documents/com~apple~CloudDocs", LinkedCloudProvider::iCloudDrive},
                          Case{"/home/a/Box Sync/p", LinkedCloudProvider::box},
                          Case{"/home/a/boxes/p", LinkedCloudProvider::local},
                          Case{"/Users/a/Library/CloudStorage/Nextcloud/p", LinkedCloudProvider::other},
                          Case{"/home/a/Papers/../Dropbox", LinkedCloudProvider::dropbox},
                          Case{"/home/a/Papers", LinkedCloudProvider::local}}) {
        EXPECT_EQ(textCode(cloudProviderOfPath(c.path)), textCode(c.provider)) << c.path;
    }
}

TEST(LinkedFiles, BaseProviderComesFromTheResolvedBookmarkOrIsNone) {
    TemporaryFolder folder;
    const std::filesystem::path base = folder.path() / "Dropbox" / "Papers";
    std::filesystem::create_directories(base);
    const NotesFolderStore::Bookmarks live = NotesFolderStore::Bookmarks::live();

    int resolves = 0;
    NotesFolderStore::Bookmarks counting = live;
    counting.resolve = [&](const NotesFolderStore::BookmarkData& d) {
        ++resolves;
        return live.resolve(d);
    };
    EXPECT_FALSE(LinkedFiles({}, counting).baseCloudProvider().has_value());
    EXPECT_EQ(resolves, 0);

    const LinkedFilesSettings settings{live.make(base.string()), "Papers"};
    EXPECT_EQ(LinkedFiles(settings, counting).baseCloudProvider(), LinkedCloudProvider::dropbox);

    std::filesystem::remove_all(base);
    const LinkedFiles gone(settings, counting);
    EXPECT_FALSE(gone.baseCloudProvider().has_value());
    EXPECT_EQ(gone.settings().bookmark, settings.bookmark);  // nothing renewed or dropped
    EXPECT_THROW(live.make((folder.path() / "missing").string()), NotesFolderError);
}

}  // namespace
}  // namespace quillar

// Which WebDAV account an add uploads through, and the spacing of transfers in a row.
#include <gtest/gtest.h>

#include "Quillar/sync/webdav/WebDAVFileSync.h"
#include "Quillar/sync/webdav/WebDAVNotConfigured.h"

namespace quillar {
namespace {

WebDAVFileSync::AccountMaker makerFor(WebDAVServerKind kind) {
    return [kind](const std::string& user) {
        WebDAVAccount account;
        account.userID = user;
        account.server.kind = kind;
        return std::optional<WebDAVAccount>(account);
    };
}

TEST(WebDAVFileSyncAccounts, AddAccountFollowsTheModeAndNeverServesAGroup) {
    WebDAVFileSync sync;
    EXPECT_FALSE(sync.account("u", std::nullopt));  // Zozudu storage, nothing installed: as without WebDAV
    ZozuduFileSyncSettings settings;
    settings.mode = ZozuduFileSyncSettings::Mode::webdav;
    sync.setSettings(settings);
    EXPECT_THROW(sync.account("u", std::nullopt), WebDAVNotConfigured);
    EXPECT_FALSE(sync.account("u", "G1"));
    sync.setTransferAccountMaker(makerFor(WebDAVServerKind::nextcloud));
    EXPECT_EQ(sync.account("u", " ")->userID, "u");
    EXPECT_FALSE(sync.account("u", "G1"));
}

TEST(WebDAVFileSyncAccounts, TransferSpacing) {
    struct Case {
        std::optional<WebDAVServerKind> kind;  // none: no account
        std::optional<std::string> group;
        double seconds;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 0},
        {WebDAVServerKind::jianguoyun, std::nullopt, 3},
        {WebDAVServerKind::jianguoyun, "G1", 0},
        {WebDAVServerKind::nextcloud, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        WebDAVFileSync sync;
        if (c.kind) sync.setTransferAccountMaker(makerFor(*c.kind));
        EXPECT_EQ(sync.transferSpacing("u", c.group), c.seconds);
    }
}

}  // namespace
}  // namespace quillar

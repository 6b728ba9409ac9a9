// WebDAV failures in their three faces, the check result's text form, and the pending PDF add record.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/sync/PendingAddDocumentStore.h"
#include "Quillar/sync/webdav/WebDAVError.h"
#include "Quillar/sync/webdav/WebDAVServerCheck.h"

namespace quillar {
namespace {

std::string text(const char* key) { return L10nCatalog::localizedText(key); }
std::string formatted(const char* key, const std::string& argument) {
    return L10nCatalog::formattedText(key, {argument});
}

WebDAVServerURL server(WebDAVServerKind kind = WebDAVServerKind::other) {
    return WebDAVServerURL{"https://dav.example.org/remote%20files/", "dav.example.org", kind};
}

TEST(WebDAVError, DescriptionsCarryTheirDetails) {
    using E = WebDAVError;
    struct Case {
        WebDAVError error;
        std::string code, description;
    } cases[] = {
        {E::unreachable(E::UnreachableReason::refused), "unreachable", "unreachable (refused)"},
        {E::tls(E::TLSKind::hostname), "tls", "tls (hostname)"},
        {E::rateLimited(2.0), "rate_limited", "rate_limited (2000 ms)"},
        {E::rateLimited(std::nullopt), "rate_limited", "rate_limited"},
        {E::rateLimited(1e300), "rate_limited", "rate_limited (" + std::to_string(1e300) + " s)"},
        {E::badResponse(503), "bad_response", "bad_response (HTTP 503)"},
        {E::dirMissing(true), "dir_missing", "dir_missing"},
        {E::fileNotInZip(), "file_not_in_zip", "file_not_in_zip"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.code(), c.code);
        EXPECT_EQ(c.error.description(), c.description);
    }
    EXPECT_EQ(E::rateLimited(std::nullopt), E::rateLimited(std::nullopt));
    EXPECT_NE(E::rateLimited(1.0), E::rateLimited(std::nullopt));
    EXPECT_NE(E::dirMissing(true), E::dirMissing(false));
    EXPECT_EQ(E::tlsKind("cleartext"), E::TLSKind::cleartext);
    EXPECT_EQ(E::unreachableReason("gone"), std::nullopt);
}

TEST(WebDAVError, UserTextsNameTheHostOrFolderByServerKind) {
    using E = WebDAVError;
    EXPECT_EQ(E::unreachable(E::UnreachableReason::timeout).userText(server()),
              formatted("webdav.error.unreachable", "dav.example.org"));
    EXPECT_EQ(E::unreachable(E::UnreachableReason::timeout).userText(std::nullopt),
              formatted("webdav.error.unreachable", ""));
    EXPECT_EQ(E::forbidden().userText(server()),
              formatted("webdav.error.forbidden", "https://dav.example.org/remote files/zozudu/"));
    EXPECT_EQ(E::forbidden().userText(std::nullopt), formatted("webdav.error.forbidden", "zozudu/"));
    EXPECT_EQ(E::auth().userText(server(WebDAVServerKind::nextcloud)), text("webdav.error.auth.nextcloud"));
    EXPECT_EQ(E::auth().userText(server(WebDAVServerKind::koofr)), text("webdav.error.auth"));
    EXPECT_EQ(E::tls(E::TLSKind::cleartext).userText(std::nullopt), text("webdav.error.cleartext"));
    EXPECT_EQ(E::notFound().userText(std::nullopt), text("webdav.error.not_on_server"));
    // A folder address whose escapes do not decode to text is shown as it is.
    WebDAVServerURL odd{"https://dav.example.org/%FF/", "dav.example.org", WebDAVServerKind::other};
    EXPECT_EQ(E::notDAV().userText(odd), formatted("webdav.error.not_dav", "https://dav.example.org/%FF/"));
}

TEST(WebDAVServerCheck, ResultTextFormAndUserText) {
    using Check = WebDAVServerCheck;
    Check::Result clean{Check::Outcome::missingAfterUpload, std::nullopt};
    EXPECT_EQ(clean.description(), "WebDAVServerCheck.Result(missing_after_upload)");
    EXPECT_TRUE(clean.passed());
    Check::Result failed{Check::Outcome::forbidden, WebDAVError::forbidden()};
    EXPECT_EQ(failed.description(), "WebDAVServerCheck.Result(forbidden, forbidden)");
    EXPECT_FALSE(failed.passed());
    EXPECT_EQ(failed.userText(std::nullopt), formatted("webdav.error.forbidden", "zozudu/"));
    EXPECT_EQ((Check::Result{Check::Outcome::other, std::nullopt}.userText(std::nullopt)),
              text("webdav.error.bad_response"));
    EXPECT_EQ(Check::outcome("nonexistent_exists"), Check::Outcome::nonexistentExists);
    EXPECT_EQ(Check::outcome("OK"), std::nullopt);
}

TEST(PendingAddDocumentStore, SavesLoadsAndClears) {
    platform::Defaults defaults;
    using Store = PendingAddDocumentStore;
    Store::Pending pending{"ITEM1", "g7", "ATT1", ZozuduPDFAddStage::webdavZip, "ABC", 1234};
    Store::save(pending, defaults);
    EXPECT_EQ(Store::load(defaults), pending);

    // Empty values remove their keys; a stage text that is no raw value reads as none, the rest still loads.
    Store::save(Store::Pending{"ITEM1", "", " ", std::nullopt, std::nullopt, std::nullopt}, defaults);
    EXPECT_FALSE(defaults.contains(Store::groupIDKey));
    EXPECT_FALSE(defaults.contains(Store::mtimeKey));
    defaults.setString(Store::stageKey, "upload_storage");
    EXPECT_EQ(Store::load(defaults)->stage, ZozuduPDFAddStage::uploadStorage);
    defaults.setString(Store::stageKey, "uploading");
    defaults.setString(Store::mtimeKey, "55");
    auto loaded = Store::load(defaults);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->id, "ITEM1");
    EXPECT_EQ(loaded->stage, std::nullopt);
    EXPECT_EQ(loaded->mtime, std::nullopt);  // a text is not a number
    EXPECT_EQ(loaded->attachmentKey, std::nullopt);

    Store::save(Store::Pending{"", "g7", "ATT1", std::nullopt, std::nullopt, std::nullopt}, defaults);
    EXPECT_EQ(Store::load(defaults), std::nullopt);
    for (const char* key : {Store::idKey, Store::groupIDKey, Store::attachmentKeyKey, Store::stageKey, Store::md5Key,
                            Store::mtimeKey})
        EXPECT_FALSE(defaults.contains(key)) << key;
}

TEST(PendingAddDocumentStore, MarksStagesOnlyForItsOwnAddWithAnAttachment) {
    platform::Defaults defaults;
    using Store = PendingAddDocumentStore;
    Store::save(Store::Pending{"ITEM1", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, defaults);
    Store::markStage(ZozuduPDFAddStage::webdavProp, "ITEM1", defaults);
    EXPECT_EQ(Store::load(defaults)->stage, std::nullopt);  // no attachment key yet

    Store::save(Store::Pending{"ITEM1", std::nullopt, "ATT1", ZozuduPDFAddStage::webdavZip, "m", 5}, defaults);
    Store::markStage(ZozuduPDFAddStage::webdavProp, "OTHER", defaults);
    EXPECT_EQ(Store::load(defaults)->stage, ZozuduPDFAddStage::webdavZip);
    Store::markStage(ZozuduPDFAddStage::webdavProp, "ITEM1", defaults);
    EXPECT_EQ(Store::load(defaults)->stage, ZozuduPDFAddStage::webdavProp);
}

TEST(PendingAddDocumentStore, ResumesOnlyTheSameFileInTheSameLibrary) {
    using Store = PendingAddDocumentStore;
    const std::string md5 = "0123456789abcdef0123456789abcdef";
    Store::Pending pending{"ITEM1", "g1", "ATT1", ZozuduPDFAddStage::webdavProp, md5, 99};
    const auto point = Store::resumePoint("  0123456789ABCDEF0123456789ABCDEF ", "g1", pending);
    EXPECT_EQ(point, (Store::ResumePoint{"ITEM1", "ATT1", ZozuduPDFAddStage::webdavProp, 99}));

    struct Case {
        const char* what;
        Store::Pending pending;
        std::optional<std::string> md5, group;
    } refused[] = {
        {"storage stage", {"ITEM1", "g1", "ATT1", ZozuduPDFAddStage::uploadRegister, md5, 99}, md5, "g1"},
        {"no mtime", {"ITEM1", "g1", "ATT1", ZozuduPDFAddStage::webdavProp, md5, std::nullopt}, md5, "g1"},
        {"no attachment", {"ITEM1", "g1", std::nullopt, ZozuduPDFAddStage::webdavProp, md5, 99}, md5, "g1"},
        {"other library", pending, md5, std::nullopt},
        {"other file", pending, "ffffffffffffffffffffffffffffffff", "g1"},
        {"one hash missing", pending, std::nullopt, "g1"},
    };
    for (const auto& c : refused) EXPECT_EQ(Store::resumePoint(c.md5, c.group, c.pending), std::nullopt) << c.what;
    // Neither side has a usable hash: the same file as far as can be told.
    Store::Pending unhashed{"ITEM1", std::nullopt, "ATT1", ZozuduPDFAddStage::itemMD5, "not-a-hash", 1};
    EXPECT_TRUE(Store::resumePoint(std::nullopt, std::nullopt, unhashed));
}

}  // namespace
}  // namespace quillar

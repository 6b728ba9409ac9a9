// The PDF fetcher on its own: the order of sources, what a fetched file carries, the errors when no source delivers,
// and the linked-file road.
#include <gtest/gtest.h>

#include "Platform/net/NetworkError.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/sync/ZozuduPDFFetch.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "Quillar/zozudu/ZozuduFileDownload.h"
#include "tests/library/transfers/PDFTransferTestSupport.h"

namespace quillar::test {
namespace {

using Source = ZozuduPDFFetch::Source;
using Mode = ZozuduFileSyncSettings::Mode;
using Open = LibraryOpenError;
using Outcome = WebDAVDownloadResult::Outcome;

TEST(ZozuduPDFFetch, SourceOrder) {
    struct Case {
        Mode mode;
        bool account;
        std::optional<Source> preferred;
        std::vector<Source> order;
    } cases[] = {
        {Mode::webdav, false, std::nullopt, {Source::zfs}},
        {Mode::webdav, false, Source::webdav, {Source::zfs}},
        {Mode::zozuduStorage, true, std::nullopt, {Source::zfs, Source::webdav}},
        {Mode::webdav, true, std::nullopt, {Source::webdav, Source::zfs}},
        {Mode::webdav, true, Source::zfs, {Source::zfs, Source::webdav}},
        {Mode::zozuduStorage, true, Source::linked, {Source::zfs, Source::webdav}},
    };
    for (const auto& c : cases) EXPECT_EQ(ZozuduPDFFetch::sourceOrder(c.mode, c.account, c.preferred), c.order);
    EXPECT_EQ(ZozuduPDFFetch::source("webdav"), Source::webdav);
    EXPECT_EQ(ZozuduPDFFetch::source("WebDAV"), std::nullopt);
}

TEST(ZozuduPDFFetch, StorageDownloadPathsTakeOnlySafeIds) {
    using D = ZozuduFileDownload;
    EXPECT_EQ(D::attachmentFilePath("u1", std::nullopt, "K1"), "/users/u1/items/K1/file");
    EXPECT_EQ(D::attachmentFilePath("u1", "", "K1"), "/users/u1/items/K1/file");
    EXPECT_EQ(D::attachmentFilePath("u1", "77", "K1"), "/groups/77/items/K1/file");
    for (auto [user, group, key] : {std::tuple{"u1", "", "../K1"}, std::tuple{"u1", "7/8", "K1"},
                                    std::tuple{"u1", "", "K1?x=1"}, std::tuple{"", "", "K1"}})
        EXPECT_EQ(D::attachmentFilePath(user, std::string(group), key), std::nullopt) << user << group << key;
}

struct FetchWorld {
    TemporaryFolder folder;
    std::vector<std::string> tried;
    std::exception_ptr zfsError;
    std::optional<WebDAVDownloadResult> webdavAnswer;
    std::exception_ptr webdavError;

    ZozuduPDFFetch fetcher(std::optional<Mode> accountMode) {
        ZozuduPDFFetch fetch;
        fetch.workDirectory = folder.path();
        fetch.zfs = [this](const std::string&, std::stop_token) {
            tried.push_back("zfs");
            if (zfsError) std::rethrow_exception(zfsError);
            const auto file = folder.path() / "zfs.pdf";
            writeBytes(file, "%PDF-zfs");
            return file;
        };
        if (accountMode) {
            WebDAVAccount account;
            account.settings.mode = *accountMode;
            account.server = {"https://dav.example.org/", "dav.example.org", WebDAVServerKind::koofr};
            account.download = [this](const std::string&, const std::string&, const std::optional<std::string>&,
                                      const std::filesystem::path& destination, double, std::stop_token) {
                tried.push_back("webdav");
                if (webdavError) std::rethrow_exception(webdavError);
                if (webdavAnswer->outcome == Outcome::stored) writeBytes(destination, "%PDF-webdav");
                return *webdavAnswer;
            };
            fetch.webdav = account;
        }
        return fetch;
    }
};

RemoteDocument fetchedDocument() {
    auto document = libraryDocument("D1", "K1");
    document.filehash = " 0123456789ABCDEF0123456789ABCDEF";
    document.fileMtime = 11;
    return document;
}

std::optional<Open::Code> fetchError(const ZozuduPDFFetch& fetch) {
    try {
        fetch.fetch(fetchedDocument(), std::nullopt, {});
    } catch (const Open& e) {
        return e.code();
    }
    return std::nullopt;
}

TEST(ZozuduPDFFetch, WhatEachSourceDeliversAndTheErrorWhenNoneDoes) {
    const auto notFound = std::make_exception_ptr(ZozuduAPIError::notFound());
    {
        FetchWorld world;
        auto fetched = world.fetcher(std::nullopt).fetch(fetchedDocument(), std::nullopt, {});
        EXPECT_EQ(fetched.source, Source::zfs);
        EXPECT_EQ(fetched.md5, fetchedDocument().filehash);  // unchanged
        EXPECT_EQ(fetched.mtime, 11);
    }
    {
        FetchWorld world;
        world.webdavAnswer = WebDAVDownloadResult{Outcome::stored, "downloaded-md5", std::nullopt, 8, "prop"};
        auto fetched = world.fetcher(Mode::webdav).fetch(fetchedDocument(), std::nullopt, {});
        EXPECT_EQ(fetched.source, Source::webdav);
        EXPECT_EQ(fetched.md5, "0123456789abcdef0123456789abcdef");  // the normalised catalogue hash
        EXPECT_EQ(fetched.mtime, 11);
        EXPECT_EQ(world.tried, std::vector<std::string>{"webdav"});
    }
    struct Case {
        const char* what;
        std::optional<Mode> account;
        std::exception_ptr zfsError;
        std::optional<Outcome> webdavOutcome;
        std::exception_ptr webdavError;
        Open::Code code;
    } cases[] = {
        {"storage only, missing", std::nullopt, notFound, std::nullopt, nullptr, Open::Code::fileNotInZozuduStorage},
        {"webdav mode, neither has it", Mode::webdav, notFound, Outcome::notOnServer, nullptr,
         Open::Code::webDAVNotOnServer},
        {"prop without zip", Mode::webdav, notFound, Outcome::zipMissing, nullptr, Open::Code::webDAVFileUploading},
        {"storage mode, neither has it", Mode::zozuduStorage, notFound, Outcome::notOnServer, nullptr,
         Open::Code::fileNotInZozuduStorage},
        {"webdav error is wrapped", Mode::webdav, notFound, std::nullopt,
         std::make_exception_ptr(WebDAVError::hashMismatch()), Open::Code::webDAV},
    };
    for (const auto& c : cases) {
        FetchWorld world;
        world.zfsError = c.zfsError;
        if (c.webdavOutcome) world.webdavAnswer = WebDAVDownloadResult{*c.webdavOutcome};
        world.webdavError = c.webdavError;
        EXPECT_EQ(fetchError(world.fetcher(c.account)), c.code) << c.what;
    }
    // The first error stays: a failing WebDAV download before a failing storage download is what is shown.
    FetchWorld world;
    world.webdavError = std::make_exception_ptr(WebDAVError::auth());
    world.zfsError = std::make_exception_ptr(ZozuduAPIError::httpError(500, std::nullopt));
    try {
        world.fetcher(Mode::webdav).fetch(fetchedDocument(), std::nullopt, {});
        ADD_FAILURE();
    } catch (const Open& e) {
        EXPECT_EQ(e.code(), Open::Code::webDAV);
        EXPECT_EQ(e.webDAVError(), WebDAVError::auth());
        EXPECT_EQ(e.server()->host, "dav.example.org");
    }
    EXPECT_EQ(world.tried, (std::vector<std::string>{"webdav", "zfs"}));
    // A cancelled storage download ends the fetch at once.
    FetchWorld cancelled;
    cancelled.zfsError = std::make_exception_ptr(ZozuduAPIError::networkError(
        std::make_exception_ptr(platform::NetworkError(platform::NetworkError::cancelled, "cancelled"))));
    cancelled.webdavAnswer = WebDAVDownloadResult{};
    EXPECT_THROW(cancelled.fetcher(Mode::zozuduStorage).fetch(fetchedDocument(), std::nullopt, {}), CancellationError);
    EXPECT_EQ(cancelled.tried, std::vector<std::string>{"zfs"});
}

class ScriptedCopier final : public LinkedFileCopier {
public:
    std::exception_ptr failure;
    LinkedFileCopy copy(const std::string&, const std::optional<std::string>&,
                        const std::filesystem::path& destination) override {
        writeBytes(destination, "partial");
        if (failure) std::rethrow_exception(failure);
        return {QuillarAnalytics::LinkedFileVia::suffix, 10, 20};
    }
    Stamp sourceStamp(const std::string&, const std::optional<std::string>&) override { return {}; }
};

TEST(ZozuduPDFFetch, LinkedFilesTakeTheirOwnRoad) {
    FetchWorld world;
    auto document = fetchedDocument();
    document.fileLinkMode = "LINKED_FILE";
    auto fetch = world.fetcher(Mode::webdav);
    try {
        fetch.fetch(document, std::nullopt, {});
        ADD_FAILURE();
    } catch (const Open& e) {
        EXPECT_EQ(e.code(), Open::Code::linkedFileNoBase);
    }
    auto copier = std::make_shared<ScriptedCopier>();
    fetch.linked = copier;
    auto fetched = fetch.fetch(document, Source::zfs, {});
    EXPECT_EQ(fetched.source, Source::linked);
    EXPECT_EQ(fetched.md5, std::nullopt);
    EXPECT_EQ(fetched.mtime, 20);
    EXPECT_EQ(fetched.linked, (LinkedFileCopy{QuillarAnalytics::LinkedFileVia::suffix, 10, 20}));
    EXPECT_EQ(fetched.file.parent_path(), world.folder.path());
    EXPECT_TRUE(fetched.file.filename().string().starts_with("quillar-fetch-"));
    EXPECT_TRUE(world.tried.empty());

    // A failed copy is thrown as it is and leaves no work file.
    std::filesystem::remove(fetched.file);
    copier->failure = std::make_exception_ptr(Open::linkedFileUnreadable("a.pdf"));
    EXPECT_THROW(fetch.fetch(document, std::nullopt, {}), Open);
    std::size_t left = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(world.folder.path()))
        if (entry.path().filename().string().starts_with("quillar-fetch-")) ++left;
    EXPECT_EQ(left, 0u);
}

TEST(PDFAttachmentChoiceStore, KeepsTheNewestChoicesAndForgetsVanishedOnes) {
    platform::Defaults defaults;
    auto now = TimePoint(std::chrono::seconds(1800000000));
    bool enabled = true;
    PDFAttachmentChoiceStore store({&defaults, [] { return std::optional<std::string>("acct"); }, [&] { return now; },
                                    [&] { return enabled; }});
    EXPECT_EQ(store.defaultsKey(), "lexomir.pdfAttachmentChoice.acct");
    EXPECT_EQ(PDFAttachmentChoiceStore::paperKey("I1", " \n"), "I1");
    EXPECT_EQ(PDFAttachmentChoiceStore::paperKey("I1", "42"), "g42:I1");

    PDFAttachmentChoiceStore::Papers papers;
    for (int i = 0; i < 201; ++i)
        papers["P" + std::to_string(1000 + i)] = {"A", {}, {}, {}, {}, {}, {}, {}, now + std::chrono::seconds(i > 1 ? i : 0)};
    store.savePapers(papers);
    auto kept = store.loadPapers();
    EXPECT_EQ(kept.size(), 200u);
    EXPECT_TRUE(kept.contains("P1000"));  // of the two oldest, the one whose key sorts last goes
    EXPECT_FALSE(kept.contains("P1001"));

    store.record(attachment("A1"), "I1", std::nullopt);
    auto file = attachment("A1");
    file.fileName = "renamed.pdf";
    now += std::chrono::seconds(5);
    store.reconcile({file}, "I1", std::nullopt);
    auto choice = store.choice(libraryDocument("I1", std::nullopt));
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->fileName, "renamed.pdf");
    EXPECT_EQ(choice->updatedAt, now);
    store.reconcile({attachment("A2")}, "I1", std::nullopt);
    EXPECT_FALSE(store.choice(libraryDocument("I1", std::nullopt)));

    enabled = false;
    store.record(attachment("A3"), "I3", std::nullopt);
    enabled = true;
    EXPECT_FALSE(store.choice(libraryDocument("I3", std::nullopt)));

    // A payload of another version reads as empty.
    const std::string foreign = R"({"version":2,"papers":{}})";
    defaults.set(store.defaultsKey(), platform::PropertyData{std::vector<std::uint8_t>(foreign.begin(), foreign.end())});
    EXPECT_TRUE(store.loadPapers().empty());
}

}  // namespace
}  // namespace quillar::test

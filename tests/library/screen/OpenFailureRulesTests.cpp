// What an open failure turns into: the WebDAV set-up with its reason, or a download failure with the follow-up
// actions the error allows, and the buttons' titles.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/screen/OpenFailureRules.h"
#include "Quillar/sync/webdav/WebDAVFileSync.h"
#include "Quillar/sync/webdav/WebDAVServerCheck.h"

namespace quillar {
namespace {

using Open = LibraryOpenError;
using Action = PDFTransferAction::Kind;
using Reason = WebDAVSetupRequest::Reason;
using Mode = ZozuduFileSyncSettings::Mode;

template <class E>
std::exception_ptr error(E e) {
    return std::make_exception_ptr(std::move(e));
}

RemoteDocument paper() {
    RemoteDocument d;
    d.id = "ITEM1";
    d.title = "A paper";
    d.fileID = "FILE1";
    d.filehash = "0123456789ABCDEF0123456789abcdef";
    return d;
}

TEST(OpenFailureRules, ErrorGivesItsActions) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::optional<Action> action;
        std::optional<Action> alsoAction;
    };
    const WebDAVServerCheck::Result check{WebDAVServerCheck::Outcome::dirMissing, WebDAVError::dirMissing(false)};
    auto webDAV = [](WebDAVError e) { return error(Open::webDAV(std::move(e), std::nullopt)); };
    const std::vector<Case> cases{
        {"linked not found", error(Open::linkedFileNotFound("a.pdf")), Action::locateLinkedFile, std::nullopt},
        {"linked unreadable", error(Open::linkedFileUnreadable("a.pdf")), Action::tryAgain, std::nullopt},
        {"uploading", error(Open::webDAVFileUploading()), Action::tryAgain, std::nullopt},
        {"no base", error(Open::linkedFileNoBase()), Action::chooseLinkedFolder, Action::locateLinkedFile},
        {"no permission", error(Open::linkedFileNoPermission()), Action::chooseLinkedFolder, Action::locateLinkedFile},
        {"not verified", error(Open::webDAVNotVerified(check, std::nullopt)), Action::openFileSyncSettings, std::nullopt},
        {"not configured", error(Open::webDAVNotConfigured()), Action::openFileSyncSettings, std::nullopt},
        {"unreachable", webDAV(WebDAVError::unreachable(WebDAVError::UnreachableReason::timeout)), Action::tryAgain,
         std::nullopt},
        {"rate limited", webDAV(WebDAVError::rateLimited(2.0)), Action::tryAgain, std::nullopt},
        {"bad response", webDAV(WebDAVError::badResponse(503)), Action::tryAgain, std::nullopt},
        {"hash mismatch", webDAV(WebDAVError::hashMismatch()), Action::tryAgain, std::nullopt},
        {"tls", webDAV(WebDAVError::tls(WebDAVError::TLSKind::expired)), Action::openFileSyncSettings, std::nullopt},
        {"dir missing", webDAV(WebDAVError::dirMissing(true)), Action::openFileSyncSettings, std::nullopt},
        {"auth", webDAV(WebDAVError::auth()), Action::openFileSyncSettings, std::nullopt},
        {"forbidden", webDAV(WebDAVError::forbidden()), Action::openFileSyncSettings, std::nullopt},
        {"not dav", webDAV(WebDAVError::notDAV()), Action::openFileSyncSettings, std::nullopt},
        {"parent missing", webDAV(WebDAVError::parentMissing()), Action::openFileSyncSettings, std::nullopt},
        {"not found", webDAV(WebDAVError::notFound()), std::nullopt, std::nullopt},
        {"insufficient storage", webDAV(WebDAVError::insufficientStorage()), std::nullopt, std::nullopt},
        {"too large", webDAV(WebDAVError::tooLarge()), std::nullopt, std::nullopt},
        {"invalid zip", webDAV(WebDAVError::invalidZip()), std::nullopt, std::nullopt},
        {"not in zip", webDAV(WebDAVError::fileNotInZip()), std::nullopt, std::nullopt},
        {"no pdf", error(Open::noPDF()), std::nullopt, std::nullopt},
        {"not in storage", error(Open::fileNotInZozuduStorage()), std::nullopt, std::nullopt},
        {"other type", error(std::runtime_error("disk on fire")), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = openFailure(c.error, paper());
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, PDFTransferFailureKind::download);
        EXPECT_FALSE(failure->message.empty());
        EXPECT_EQ(failure->action ? std::optional(failure->action->kind) : std::nullopt, c.action);
        EXPECT_EQ(failure->alsoAction ? std::optional(failure->alsoAction->kind) : std::nullopt, c.alsoAction);
        for (const auto& action : {failure->action, failure->alsoAction}) {
            if (action && action->kind != Action::openFileSyncSettings) {
                EXPECT_EQ(action->document, paper());
            }
        }
    }
}

TEST(OpenFailureRules, MessageIsTrimmedAndABlankOnePublishesNothing) {
    EXPECT_FALSE(openFailure(error(std::runtime_error(" \n\t ")), paper()));
    EXPECT_EQ(openFailure(error(std::runtime_error("  gone\n")), paper())->message, "gone");
    EXPECT_EQ(openFailure(error(Open::noPDF()), paper())->message, L10nCatalog::localizedText("library.error.no_pdf"));
}

TEST(OpenFailureRules, WebDAVSetupReason) {
    const auto notInStorage = error(Open::fileNotInZozuduStorage());
    const FileSyncSnapshot storage{Mode::zozuduStorage, false, false};
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::function<void(RemoteDocument&)> change;
        std::optional<FileSyncSnapshot> snapshot;
        std::optional<Reason> reason;
    };
    auto same = [](RemoteDocument&) {};
    const std::vector<Case> cases{
        {"personal, valid MD5, not in storage", notInStorage, same, storage, Reason::setUp},
        {"known not in storage", notInStorage, [](auto& d) { d.fileInZFS = false; }, storage, Reason::setUp},
        {"marked in storage", notInStorage, [](auto& d) { d.fileInZFS = true; }, storage, std::nullopt},
        {"group library", notInStorage, [](auto& d) { d.groupID = "42"; }, storage, std::nullopt},
        {"blank group is personal", notInStorage, [](auto& d) { d.groupID = "  "; }, storage, Reason::setUp},
        {"hash not MD5", notInStorage, [](auto& d) { d.filehash = "abc"; }, storage, std::nullopt},
        {"linked file", notInStorage, [](auto& d) { d.fileLinkMode = "Linked_File"; }, storage, std::nullopt},
        {"sample", notInStorage, [](auto& d) { d.id = "sample-quillar-welcome"; }, storage, std::nullopt},
        {"no file id", notInStorage, [](auto& d) { d.fileID.reset(); }, storage, std::nullopt},
        {"other error", error(Open::noPDF()), same, storage, std::nullopt},
        {"no settings loaded", notInStorage, same, std::nullopt, std::nullopt},
        {"credentials complete", notInStorage, same, FileSyncSnapshot{Mode::webdav, true, true}, std::nullopt},
        {"webdav, address and user, no password", notInStorage, [](auto& d) { d.filehash.reset(); },
         FileSyncSnapshot{Mode::webdav, false, true}, Reason::password},
        {"webdav, nothing filled in", notInStorage, same, FileSyncSnapshot{Mode::webdav, false, false}, Reason::setUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = paper();
        c.change(document);
        EXPECT_EQ(webDAVSetupReason(c.error, document, c.snapshot), c.reason);
    }
}

TEST(OpenFailureRules, SnapshotOnlyOnceSettingsWereLoaded) {
    WebDAVFileSync sync;
    EXPECT_FALSE(fileSyncSnapshot(sync));
    sync.setSettings({"https://dav.example/", "ada", Mode::webdav});
    auto snapshot = fileSyncSnapshot(sync);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->mode, Mode::webdav);
    EXPECT_TRUE(snapshot->hasAddressAndUsername);
    EXPECT_FALSE(snapshot->hasCredentials);
    sync.setHasPassword(true);
    EXPECT_TRUE(fileSyncSnapshot(sync)->hasCredentials);
}

TEST(OpenFailureRules, ActionTitles) {
    RemoteDocument d = paper();
    EXPECT_EQ(transferActionTitle(PDFTransferAction::locateLinkedFile(d)), L10nCatalog::localizedText("linked.locate"));
    EXPECT_EQ(transferActionTitle(PDFTransferAction::chooseLinkedFolder(d)),
              L10nCatalog::localizedText("linked.base.choose"));
    EXPECT_EQ(transferActionTitle(PDFTransferAction::tryAgain(d)), L10nCatalog::localizedText("library.error.try_again"));
    EXPECT_EQ(transferActionTitle(PDFTransferAction::openFileSyncSettings()),
              L10nCatalog::localizedText("library.error.open_settings"));
    EXPECT_NE(L10nCatalog::localizedText("library.error.try_again"), "library.error.try_again");
}

}  // namespace
}  // namespace quillar

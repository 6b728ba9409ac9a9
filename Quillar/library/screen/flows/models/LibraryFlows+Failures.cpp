// Open failures: the WebDAV set-up or the download failure with its follow-up actions, the actions themselves, the
// WebDAV sheet's follow-up, and the two linked-file pickers.
#include <QPointer>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/linked/LinkedFiles.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/OpenFailureRules.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/reader/models/CopyNotice.h"
#include "Quillar/settings/SettingsCategory.h"

namespace quillar {

namespace {

std::string describe(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) return own->localizedDescription();
    return error.what();
}

void openSyncSettings(LibraryScreenModel& screen) {
    screen.setAppSettingsCategory(SettingsCategory::sync);
    screen.setShowAppSettings(true);
}

void openAgain(LibraryScreenModel& screen, const RemoteDocument& document,
               std::optional<QuillarAnalytics::ReaderVia> via = std::nullopt) {
    auto& flows = screen.flows();
    flows.openDocument(document, via.value_or(flows.libraryOpenVia()));
}

void runAction(LibraryScreenModel& screen, const PDFTransferAction& action) {
    using Kind = PDFTransferAction::Kind;
    if (action.kind == Kind::openFileSyncSettings) return openSyncSettings(screen);
    if (!action.document) return;
    switch (action.kind) {
        case Kind::tryAgain:
            openAgain(screen, *action.document);
            break;
        case Kind::locateLinkedFile:
            screen.setImportPurpose(LibraryImportPurpose::locateLinkedFile(*action.document));
            screen.presentImporter();
            break;
        case Kind::chooseLinkedFolder:
            screen.setImportPurpose(LibraryImportPurpose::chooseLinkedFolder(*action.document));
            screen.presentImporter();
            break;
        case Kind::openFileSyncSettings:
            break;
    }
}

}  // namespace

void LibraryFlows::presentOpenFailure(const std::exception_ptr& error, const RemoteDocument& document,
                                      std::optional<QuillarAnalytics::ReaderVia> via) {
    auto* s = screen();
    if (!s) return;
    if (const auto reason = webDAVSetupReason(error, document, fileSyncSnapshot(fileSync()))) {
        s->setWebDAVSetup(WebDAVSetupRequest{makeUUIDString(), document, via, *reason});
        if (*reason == WebDAVSetupRequest::Reason::setUp) QuillarAnalytics::trackWebDAVHinted(false, false);
        return;
    }
    if (auto failure = openFailure(error, document)) s->model()->setPDFTransferFailure(std::move(*failure));
}

void LibraryFlows::performTransferAction(const PDFTransferAction& action) {
    QPointer<LibraryScreenModel> s = screen();
    if (!s) return;
    MainQueue::shared().postAfter(followUpDelay, [s, action] {
        if (s) runAction(*s, action);
    });
}

void LibraryFlows::finishWebDAVSetup(std::optional<WebDAVSetupFollowUp> followUp) {
    auto* s = screen();
    if (!s) return;
    s->setWebDAVSetupFollowUp(std::move(followUp));
    s->setWebDAVSetup(std::nullopt);
}

void LibraryFlows::webDAVSetupClosed() {
    auto* s = screen();
    if (!s || !s->webDAVSetupFollowUp()) return;
    const auto followUp = *s->webDAVSetupFollowUp();
    s->setWebDAVSetupFollowUp(std::nullopt);
    if (const auto* reopen = std::get_if<WebDAVSetupFollowUp::Reopen>(&followUp.value))
        openAgain(*s, reopen->document, reopen->via);
    else
        openSyncSettings(*s);
}

void LibraryFlows::handleLinkedFilePick(const RemoteDocument& document, const Files& files) {
    auto* s = screen();
    if (!s || files.empty()) return;
    std::optional<int> resolvedOthers;
    try {
        resolvedOthers = linkedFiles().recordLocatedByHand(document, files.front().string(), s->model()->documents());
    } catch (const std::exception& error) {
        s->setImportError(describe(error));
        return;
    }
    const char* key = !resolvedOthers       ? "linked.locate.one"
                      : *resolvedOthers > 0 ? "linked.locate.done"
                                            : "linked.locate.found";
    notice().show(L10nCatalog::localizedText(key), locatedNoticeDuration);
    openAgain(*s, document);
}

void LibraryFlows::handleLinkedFolderPick(const Files& folders, const std::optional<RemoteDocument>& document) {
    auto* s = screen();
    if (!s) return;
    std::vector<std::string> paths;
    for (const auto& folder : folders) paths.push_back(folder.string());
    auto& linked = linkedFiles();
    linked.handleBaseFolderPick(paths);
    if (const auto& refusal = linked.chooseError()) {
        s->setImportError(*refusal);
        return;
    }
    if (paths.empty()) return;
    s->model()->setLocalCacheEpoch(s->model()->localCacheEpoch() + 1);
    if (document) openAgain(*s, *document);
}

}  // namespace quillar

// The account sheet's sign-in hand-off, the settings sheet's dismissal, and the add-to-collection sheets' choices.
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/SidebarSignInRules.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/zozudu/ZozuduProvider.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

// The usage signals of a sign-in name where it started.
constexpr const char* accountSheetOrigin = "account_sheet";

}  // namespace

void LibraryFlows::signIn(QObject* window, const std::string& origin, SignInDone done) {
    auto* s = screen();
    if (!s) return done(QuillarAnalytics::FailureReason::unknown);
    s->session().signIn(window, origin, std::move(done));
}

// The web sign-in cannot show while the sheet is on screen: the sheet only records the request and closes, and the
// sign-in runs once it has gone.
void LibraryFlows::accountSheetDismissed() {
    auto* s = screen();
    if (!s) return;
    s->setAccountSignInNotice(std::nullopt);
    if (!s->pendingSignIn() && !s->pendingAddAccount()) return;
    const bool addsAccount = s->pendingAddAccount();
    // Cleared before the hand-off starts, so that a second dismissal does not repeat it.
    s->setPendingSignIn(false);
    s->setPendingAddAccount(false);
    later(accountSheetHandOffDelay, [addsAccount](LibraryFlows& flows) {
        if (!addsAccount) return flows.signInAfterAccountSheet();
        // Open annotations are flushed and the current account synced before another one is added.
        flows.screen()->session().prepareAddAccount([guarded = flows.screen_, self = &flows] {
            if (auto* alive = LibraryFlows::alive(guarded, self)) alive->signInAfterAccountSheet();
        });
    });
}

void LibraryFlows::signInAfterAccountSheet() {
    auto& session = screen()->session();
    QObject* window = session.keyWindow();
    if (!window) return reopenAccountSheet(SignInFailureNotice::other);
    signIn(window, accountSheetOrigin, [guarded = screen_, self = this](auto outcome) {
        if (auto* alive = LibraryFlows::alive(guarded, self)) alive->accountSignInEnded(outcome);
    });
}

void LibraryFlows::accountSignInEnded(std::optional<QuillarAnalytics::FailureReason> outcome) {
    // A cancel is the user's own choice: no notice, and an account already signed in is reloaded as after success.
    if (auto notice = signInNotice(outcome)) return reopenAccountSheet(*notice);
    reloadForSignedInAccount();
}

void LibraryFlows::reopenAccountSheet(SignInFailureNotice notice) {
    screen()->setAccountSignInNotice(notice);
    later(accountSheetHandOffDelay, [](LibraryFlows& flows) {
        flows.screen()->setShowAccount(true);
        flows.reloadForSignedInAccount();
    });
}

void LibraryFlows::reloadForSignedInAccount() {
    auto* s = screen();
    if (!s->session().isSignedIn()) return;
    s->model()->resetForNewAccount();
    s->refreshCatalog();
}

void LibraryFlows::appSettingsDismissed() {
    auto* s = screen();
    if (!s) return;
    s->setAppSettingsCategory(SettingsCategory::general);
    // The archive export opens only once the settings have gone.
    if (!s->pendingArchiveExport()) return;
    s->setPendingArchiveExport(false);
    s->setShowArchiveExport(true);
}

void LibraryFlows::addDocumentToCollection(const RemoteDocument& document, const RemoteCollection& collection) {
    auto* s = screen();
    if (!s) return;
    s->model()->addToCollection(document, collection.id, s->session().provider());
}

void LibraryFlows::addSelectionToCollection(const RemoteCollection& collection) {
    auto* s = screen();
    if (!s) return;
    s->model()->addSelectionToCollection(collection.id, s->session().provider());
}

}  // namespace quillar

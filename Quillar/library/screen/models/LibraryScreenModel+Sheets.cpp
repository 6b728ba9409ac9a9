// The account, settings, add-to-collection and sync details sheets of the library screen's covers: what the screen
// hands them and what their answers do on the screen.
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/zozudu/ZozuduProvider.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

QString LibraryScreenModel::accountSignInNoticeText() const {
    return accountSignInNotice_ ? QString::fromStdString(rawValue(*accountSignInNotice_)) : QString();
}

void LibraryScreenModel::requestSignInFromAccountSheet() {
    setPendingSignIn(true);
    setShowAccount(false);
}

void LibraryScreenModel::requestAddAccountFromAccountSheet() {
    setPendingAddAccount(true);
    setShowAccount(false);
}

void LibraryScreenModel::requestArchiveExportFromSettings() {
    setPendingArchiveExport(true);
    setShowAppSettings(false);
}

void LibraryScreenModel::restoreCompletedFromSettings() { setShowAppSettings(false); }

void LibraryScreenModel::setShowAccount(bool v) {
    if (showAccount_ == v) return;
    showAccount_ = v;
    fieldChanged(&LibraryScreenModel::showAccountChanged);
    if (!v) flows_->accountSheetDismissed();
}

LibraryAddToCollectionModel* LibraryScreenModel::makeAddToCollectionPicker(bool forSelection) {
    QPointer<LibraryScreenModel> screen(this);
    if (!forSelection && addToCollectionDoc_) {
        auto* picker = new LibraryAddToCollectionModel(*model_, {addToCollectionDoc_->id});
        picker->setOnPick([screen, document = *addToCollectionDoc_](const RemoteCollection& collection) {
            if (screen) screen->flows_->addDocumentToCollection(document, collection);
        });
        return picker;
    }
    auto* picker = new LibraryAddToCollectionModel(*model_, model_->selectedDocumentIDs());
    picker->setOnPick([screen](const RemoteCollection& collection) {
        if (screen) screen->flows_->addSelectionToCollection(collection);
    });
    return picker;
}

LibrarySyncDetailsModel* LibraryScreenModel::makeSyncDetails() {
    std::shared_ptr<LibraryCensusSource> source;
    if (session_->isSignedIn() && !model_->isSyntheticFixture()) source = provider();
    return new LibrarySyncDetailsModel(*model_, std::move(source));
}

}  // namespace quillar

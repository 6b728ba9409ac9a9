// The cover of the add confirmation: a sheet for the payload the screen holds, cleared when the sheet closes itself.
#include "Quillar/library/screen/models/LibraryScreenModel.h"

namespace quillar {

void LibraryScreenModel::presentAddConfirmSheet() {
    // The old sheet may be the caller (its answer cleared the payload): it is deleted only once that has returned.
    if (addConfirmSheet_) addConfirmSheet_->deleteLater();
    addConfirmSheet_ = addConfirm_ ? flows_->addPDFConfirmContent(*addConfirm_, this) : nullptr;
    if (addConfirmSheet_) {
        const auto identity = addConfirm_->identity();
        connect(addConfirmSheet_, &AddPDFConfirmSheetModel::closeRequested, this, [this, identity] {
            if (addConfirm_ && addConfirm_->identity() == identity) setAddConfirm(std::nullopt);
        });
    }
    emit addConfirmSheetChanged();
}

}  // namespace quillar

#include "Quillar/library/screen/models/LibraryProgressOverlayModel.h"

#include <cmath>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/transfers/models/PDFTransferProgress.h"
#include "Quillar/library/screen/LibraryStorageState.h"

namespace quillar {

LibraryProgressOverlayModel::LibraryProgressOverlayModel(QObject* parent) : QObject(parent) {}

void LibraryProgressOverlayModel::setScreen(LibraryScreenModel* screen) {
    if (screen_ == screen) return;
    disconnect(screenConnection_);
    for (const auto& c : modelConnections_) disconnect(c);
    modelConnections_.clear();
    screen_ = screen;
    if (screen) {
        screenConnection_ = connect(screen, &LibraryScreenModel::isUploadingPDFChanged, this, &LibraryProgressOverlayModel::changed);
        auto* model = screen->model();
        for (auto signal : {&LibraryModel::isBulkWorkingChanged, &LibraryModel::bulkCompletedChanged,
                            &LibraryModel::bulkTotalChanged, &LibraryModel::pdfUploadPhaseChanged})
            modelConnections_.append(connect(model, signal, this, &LibraryProgressOverlayModel::changed));
        modelConnections_.append(connect(model->transferProgress(), &PDFTransferProgress::uploadFractionChanged, this,
                                         &LibraryProgressOverlayModel::changed));
    }
    emit changed();
}

LibraryProgressCard LibraryProgressOverlayModel::card() const {
    if (!screen_) return LibraryProgressCard::none;
    return LibraryProgressOverlayChoice::card(screen_->isUploadingPDF(), screen_->model()->isBulkWorking());
}

QString LibraryProgressOverlayModel::cardName() const {
    switch (card()) {
    case LibraryProgressCard::upload: return QStringLiteral("upload");
    case LibraryProgressCard::bulk: return QStringLiteral("bulk");
    case LibraryProgressCard::none: break;
    }
    return {};
}

QString LibraryProgressOverlayModel::uploadHeading() const {
    const bool processing = screen_ && screen_->model()->pdfUploadPhase() == PDFUploadPhase::processing;
    return QString::fromStdString(
        L10nCatalog::localizedText(processing ? "library.add.upload_processing" : "library.add.uploading"));
}

bool LibraryProgressOverlayModel::showsUploadProgress() const {
    return screen_ && LibraryProgressOverlayChoice::showsUploadProgress(screen_->model()->pdfUploadPhase());
}

bool LibraryProgressOverlayModel::barIsIndeterminate() const {
    return !screen_ ||
           LibraryProgressOverlayChoice::uploadBarIsIndeterminate(screen_->model()->pdfUploadPhase(), uploadFraction());
}

double LibraryProgressOverlayModel::uploadFraction() const {
    return screen_ ? screen_->model()->transferProgress()->uploadFraction() : 0;
}

QString LibraryProgressOverlayModel::percentText() const {
    return QString::fromStdString(quillar::percentText(static_cast<int>(std::lround(uploadFraction() * 100))));
}

QString LibraryProgressOverlayModel::bulkText() const {
    if (!screen_) return {};
    const auto& model = *screen_->model();
    return QString::fromStdString(L10nCatalog::formattedText(
        "library.org.bulk.progress",
        {std::int64_t{model.bulkCompleted()}, std::int64_t{model.bulkTotal()}}));
}

void LibraryProgressOverlayModel::cancelUpload() {
    if (!screen_) return;
    screen_->setIsUploadingPDF(false);
    screen_->model()->cancelTransfers();
}

}  // namespace quillar

#include "Quillar/annotations/models/StrandedAnnotationBannerModel.h"

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

std::optional<StrandedAnnotationBannerModel::Message> StrandedAnnotationBannerModel::message(const Counts& counts) {
    if (counts.strandedAnnotations >= 1)
        return Message{L10nCatalog::formattedText("library.stranded.title",
                                                  {counts.strandedAnnotations, counts.strandedDocuments}),
                       L10nCatalog::localizedText("library.stranded.detail")};
    if (counts.orphanedAnnotations >= 1)
        return Message{L10nCatalog::formattedText("library.orphaned.title",
                                                  {counts.orphanedAnnotations, counts.orphanedDocuments}),
                       L10nCatalog::localizedText("library.orphaned.detail")};
    return std::nullopt;
}

StrandedAnnotationBannerModel::StrandedAnnotationBannerModel(QObject* parent) : QObject(parent) {
    connect(&ZozuduSession::shared(), &ZozuduSession::sidecarCountsChanged, this,
            &StrandedAnnotationBannerModel::update);
    update();
}

void StrandedAnnotationBannerModel::update() {
    const ZozuduSession& session = ZozuduSession::shared();
    auto next = message({session.strandedAnnotationCount(), session.strandedDocumentCount(),
                         session.orphanedAnnotationCount(), session.orphanedDocumentCount()});
    if (next == message_) return;
    message_ = std::move(next);
    emit changed();
}

QString StrandedAnnotationBannerModel::title() const {
    return message_ ? QString::fromStdString(message_->title) : QString();
}

QString StrandedAnnotationBannerModel::detail() const {
    return message_ ? QString::fromStdString(message_->detail) : QString();
}

QString StrandedAnnotationBannerModel::exportLabel() const {
    return QString::fromStdString(L10nCatalog::localizedText("library.stranded.export"));
}

}  // namespace quillar

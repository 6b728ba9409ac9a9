#include "Quillar/library/panels/models/OpenDocumentPickerModel.h"

#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/panels/OpenDocumentPickerFilter.h"

namespace quillar {

namespace {

std::string joinedAuthors(const std::vector<std::string>& authors) {
    std::string joined;
    for (const auto& author : authors) {
        if (!joined.empty()) joined += ", ";
        joined += author;
    }
    return joined;
}

}  // namespace

OpenDocumentPickerModel::OpenDocumentPickerModel(LibraryModel& model, std::set<std::string> openFileIds,
                                                 OpenDocumentTarget defaultTarget, OnPick onPick,
                                                 std::function<void()> onClose, QObject* parent)
    : QAbstractListModel(parent),
      model_(&model),
      openFileIds_(std::move(openFileIds)),
      defaultTarget_(defaultTarget),
      target_(defaultTarget),
      onPick_(std::move(onPick)),
      onClose_(std::move(onClose)) {
    // The list follows the library: new documents show as rows at once.
    connect(&model, &LibraryModel::documentsChanged, this, &OpenDocumentPickerModel::refilter);
    refilter();
}

void OpenDocumentPickerModel::refilter() {
    beginResetModel();
    listed_ = model_ ? filterDocuments(model_->documents(), query_.toStdString()) : std::vector<RemoteDocument>{};
    endResetModel();
    emit rowsChanged();
}

int OpenDocumentPickerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(listed_.size());
}

QVariant OpenDocumentPickerModel::data(const QModelIndex& index, int role) const {
    if (index.row() < 0 || index.row() >= rowCount()) return {};
    const auto& document = listed_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case DocumentIdRole: return QString::fromStdString(document.id);
    case TitleRole: return QString::fromStdString(document.title);
    case AuthorsTextRole: return QString::fromStdString(joinedAuthors(document.authors));
    case AlreadyOpenRole: return document.fileID && openFileIds_.contains(*document.fileID);
    default: return {};
    }
}

QHash<int, QByteArray> OpenDocumentPickerModel::roleNames() const {
    return {{DocumentIdRole, "documentId"},
            {TitleRole, "title"},
            {AuthorsTextRole, "authorsText"},
            {AlreadyOpenRole, "alreadyOpen"}};
}

void OpenDocumentPickerModel::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    emit queryChanged();
    refilter();
}

QString OpenDocumentPickerModel::target() const { return QString::fromStdString(rawValue(target_)); }

void OpenDocumentPickerModel::setTarget(const QString& target) {
    auto value = enumFromRawValue<OpenDocumentTarget>(target.toStdString());
    if (!value || *value == target_) return;
    target_ = *value;
    emit targetChanged();
}

void OpenDocumentPickerModel::sheetShown() {
    if (target_ == defaultTarget_) return;
    target_ = defaultTarget_;
    emit targetChanged();
}

void OpenDocumentPickerModel::pick(int row) {
    if (row < 0 || row >= rowCount()) return;
    const auto document = listed_[static_cast<std::size_t>(row)];
    if (onPick_) onPick_(document, target_);
    emit picked(QString::fromStdString(document.id), target());
}

void OpenDocumentPickerModel::close() {
    if (onClose_) onClose_();
    else emit dismissRequested();
}

}  // namespace quillar

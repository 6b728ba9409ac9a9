#include "Quillar/library/panels/models/LibraryAddToCollectionModel.h"

#include <QVariantMap>

#include "Quillar/library/catalog/models/LibraryModel.h"

namespace quillar {

LibraryAddToCollectionModel::LibraryAddToCollectionModel(LibraryModel& model,
                                                         std::set<std::string> membershipDocumentIDs,
                                                         QObject* parent)
    : QObject(parent), model_(&model), membershipDocumentIDs_(std::move(membershipDocumentIDs)) {
    connect(&model, &LibraryModel::collectionsChanged, this, &LibraryAddToCollectionModel::changed);
    connect(&model, &LibraryModel::documentIDsByCollectionChanged, this, &LibraryAddToCollectionModel::changed);
}

std::vector<CollectionPickerRow> LibraryAddToCollectionModel::pickerRows() const {
    if (!model_) return {};
    return collectionPickerRows(model_->state(), model_->localSources().currentLocale(), membershipDocumentIDs_);
}

QVariantList LibraryAddToCollectionModel::rows() const {
    QVariantList list;
    for (const auto& row : pickerRows())
        list.append(QVariantMap{{"id", QString::fromStdString(row.collection.id)},
                                {"name", QString::fromStdString(row.collection.name)},
                                {"depth", row.depth},
                                {"indent", row.indent()},
                                {"marked", row.marked},
                                {"symbol", "folder"}});
    return list;
}

bool LibraryAddToCollectionModel::showsNoCollections() const { return !model_ || model_->collections().empty(); }

void LibraryAddToCollectionModel::pick(const QString& collectionID) {
    for (const auto& row : pickerRows()) {
        if (row.collection.id != collectionID.toStdString()) continue;
        if (onPick_) onPick_(row.collection);
        emit picked(collectionID);
        emit dismissRequested();
        return;
    }
}

}  // namespace quillar

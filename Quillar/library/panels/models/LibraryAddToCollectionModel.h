#pragma once
// The add-to-collection picker over the library model: the collection tree to the grandchildren, each row marked
// when it already holds every paper to add. Choosing a row hands the collection to the presenter once, then asks
// for the sheet to close; the picker itself changes nothing.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <set>
#include <string>

#include "Quillar/library/panels/CollectionPickerRows.h"

namespace quillar {

class LibraryModel;

class LibraryAddToCollectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The presenter makes the picker with its library and papers.")
    // Rows as {id, name, depth, indent, marked, symbol}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showsNoCollections READ showsNoCollections NOTIFY changed)

public:
    LibraryAddToCollectionModel(LibraryModel& model, std::set<std::string> membershipDocumentIDs,
                                QObject* parent = nullptr);

    std::vector<CollectionPickerRow> pickerRows() const;
    QVariantList rows() const;
    // Only while the library has no collections at all.
    bool showsNoCollections() const;

    // Receives the chosen collection (the presenter adds the papers to it).
    void setOnPick(std::function<void(const RemoteCollection&)> onPick) { onPick_ = std::move(onPick); }
    // Hands the collection to onPick and emits `picked`, then `dismissRequested`; an id no longer listed does
    // nothing.
    Q_INVOKABLE void pick(const QString& collectionID);

signals:
    void changed();
    void picked(const QString& collectionID);
    void dismissRequested();

private:
    QPointer<LibraryModel> model_;
    std::set<std::string> membershipDocumentIDs_;
    std::function<void(const RemoteCollection&)> onPick_;
};

}  // namespace quillar

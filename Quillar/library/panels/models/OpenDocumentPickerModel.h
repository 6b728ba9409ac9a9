#pragma once
// The open-document picker over the library model: the library's documents filtered by the search text, each
// marked when it is open already, and the pane it is to open in. Picking a row hands the document and the chosen
// target to the owner each time; the picker opens and closes nothing itself.
#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/panels/OpenDocumentTarget.h"

namespace quillar {

class LibraryModel;

class OpenDocumentPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reader workspace makes the picker with its library and open papers.")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // "both", "left" or "right".
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY rowsChanged)
    Q_PROPERTY(bool hasClose READ hasClose CONSTANT)

public:
    enum Role { DocumentIdRole = Qt::UserRole + 1, TitleRole, AuthorsTextRole, AlreadyOpenRole };
    using OnPick = std::function<void(const RemoteDocument&, OpenDocumentTarget)>;

    OpenDocumentPickerModel(LibraryModel& model, std::set<std::string> openFileIds, OpenDocumentTarget defaultTarget,
                            OnPick onPick, std::function<void()> onClose = {}, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return query_; }
    void setQuery(const QString& query);
    QString target() const;
    void setTarget(const QString& target);
    OpenDocumentTarget targetValue() const { return target_; }
    bool isEmpty() const { return listed_.empty(); }
    bool hasClose() const { return static_cast<bool>(onClose_); }
    const std::vector<RemoteDocument>& listed() const { return listed_; }

    // The sheet is shown: the target goes back to the default.
    Q_INVOKABLE void sheetShown();
    Q_INVOKABLE void pick(int row);
    // The close button: the owner's close action, else `dismissRequested`.
    Q_INVOKABLE void close();

signals:
    void queryChanged();
    void targetChanged();
    void rowsChanged();
    void picked(const QString& documentId, const QString& target);
    void dismissRequested();

private:
    void refilter();

    QPointer<LibraryModel> model_;
    std::set<std::string> openFileIds_;
    OpenDocumentTarget defaultTarget_;
    OpenDocumentTarget target_ = OpenDocumentTarget::both;
    OnPick onPick_;
    std::function<void()> onClose_;
    QString query_;
    std::vector<RemoteDocument> listed_;
};

}  // namespace quillar

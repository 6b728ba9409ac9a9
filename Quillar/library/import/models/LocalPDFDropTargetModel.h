#pragma once
// What a view that takes PDFs dragged from other applications does with a drag: whether it takes it, whether the
// highlight shows and what it says, and what a drop delivers. PDFs are copied (LocalPDFDrop) and handed to the
// drop handler; a target that takes manuscripts hands over the first manuscript document of a drag without PDFs.
// PDFs win when a drag carries both. Main thread only; the view (LocalPDFDropTarget.qml) calls the steps.
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <string>

#include "Quillar/library/import/local/LocalPDFDrop.h"

namespace quillar {

class LocalPDFDropTargetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY isEnabledChanged)
    // The target takes manuscript documents too (a document handler is set).
    Q_PROPERTY(bool acceptsDocuments READ acceptsDocuments WRITE setAcceptsDocuments NOTIFY acceptsDocumentsChanged)
    Q_PROPERTY(bool isTargeted READ isTargeted NOTIFY isTargetedChanged)
    Q_PROPERTY(bool holdsDocument READ holdsDocument NOTIFY holdsDocumentChanged)

public:
    explicit LocalPDFDropTargetModel(QObject* parent = nullptr);

    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled);
    bool acceptsDocuments() const { return acceptsDocuments_; }
    void setAcceptsDocuments(bool accepts);
    bool isTargeted() const { return isTargeted_; }
    bool holdsDocument() const { return holdsDocument_; }

    // Receives the copied PDFs on the main thread (pdfsDropped is emitted as well).
    void setOnDrop(std::function<void(LocalPDFDrop)> onDrop) { onDrop_ = std::move(onDrop); }
    // Receives a dropped manuscript's URL (documentDropped as well); setting one makes the target take documents.
    void setOnDocument(std::function<void(const QUrl&)> onDocument);

    Q_INVOKABLE bool validateDrop(const QList<QUrl>& urls) const;
    Q_INVOKABLE void dropEntered(const QList<QUrl>& urls);
    // True proposes a copy, false forbids the drop.
    Q_INVOKABLE bool dropUpdated(const QList<QUrl>& urls) const;
    Q_INVOKABLE void dropExited();
    // True when the drop is taken; the PDFs arrive later.
    Q_INVOKABLE bool performDrop(const QList<QUrl>& urls);

    static bool isPDF(const QUrl& url);
    static bool isManuscript(const QUrl& url);

signals:
    void isEnabledChanged();
    void acceptsDocumentsChanged();
    void isTargetedChanged();
    void holdsDocumentChanged();
    void pdfsDropped(const QStringList& files, const QStringList& failedNames, const QString& folder);
    void documentDropped(const QUrl& url);

private:
    bool takes(const QList<QUrl>& urls) const;
    void setTargeted(bool targeted);
    void setHoldsDocument(bool holds);
    void deliver(LocalPDFDrop drop);

    bool isEnabled_ = true;
    bool acceptsDocuments_ = false;
    bool isTargeted_ = false;
    bool holdsDocument_ = false;
    std::function<void(LocalPDFDrop)> onDrop_;
    std::function<void(const QUrl&)> onDocument_;
};

}  // namespace quillar

#pragma once
// The inbox of notes links: the link that has arrived and waits for the library screen (`pending`; a newer link
// replaces one not yet taken), and the one the library screen hands on to the reader (`forReader`). Main thread
// only; nothing is persisted.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "Quillar/foundation/interface/models/QmlSingleton.h"
#include "Quillar/notes/NoteSource.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class NotesLinkInbox : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY pendingChanged)
    Q_PROPERTY(QString pendingDocumentId READ pendingDocumentId NOTIFY pendingChanged)

public:
    static NotesLinkInbox& shared() { return sharedInstance<NotesLinkInbox>(); }
    static NotesLinkInbox* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<NotesLinkInbox>(); }

    const std::optional<NoteSource>& pending() const { return pending_; }
    void setPending(std::optional<NoteSource> source);
    const std::optional<NoteSource>& forReader() const { return forReader_; }
    void setForReader(std::optional<NoteSource> source);

    bool hasPending() const { return pending_.has_value(); }
    QString pendingDocumentId() const;

signals:
    void pendingChanged();
    void forReaderChanged();

private:
    friend NotesLinkInbox& sharedInstance<NotesLinkInbox>();
    NotesLinkInbox() = default;
    std::optional<NoteSource> pending_;
    std::optional<NoteSource> forReader_;
};

}  // namespace quillar

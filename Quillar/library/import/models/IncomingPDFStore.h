#pragma once
// Files that other applications hand to this one wait here, oldest first, until the library can take them. The
// store holds no file contents and imports nothing itself. It also removes a handed-over copy once it has been
// used, but only a copy that lies in the application's own Inbox folder: everything else is the user's original.
// Main thread only.
#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <filesystem>
#include <optional>

namespace quillar {

class IncomingPDFStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application has one incoming-PDF store.")
    Q_PROPERTY(QList<QUrl> queue READ queue NOTIFY queueChanged)

public:
    explicit IncomingPDFStore(QObject* parent = nullptr);

    // The application's store, made on first use with an empty queue.
    static IncomingPDFStore& shared();

    const QList<QUrl>& queue() const { return queue_; }

    // Queues a handed-over URL as it is: no filtering by type, and the same file twice is queued twice.
    Q_INVOKABLE void append(const QUrl& url);
    // Removes and answers the oldest URL; none (and no change) when the queue is empty.
    std::optional<QUrl> takeNext();

    // Whether the URL names a file inside the Inbox of `documentsFolder`. Off the Mac any path holding
    // "/Documents/Inbox/" counts; on the Mac only a path that, with symbolic links resolved, lies strictly below
    // the Inbox folder, and nothing without a Documents folder.
    static bool isInInbox(const QUrl& url, const std::optional<std::filesystem::path>& documentsFolder, bool runsOnMac);
    // The application's own Documents folder ("Documents" in the product folder), where handed-over copies are put.
    static std::filesystem::path documentsFolder();
    // Deletes the file when it lies in the application's Inbox (always judged by the strict rule); a failure to
    // delete is ignored. Any other file is left alone.
    static void discardIfInbox(const QUrl& url);

signals:
    void queueChanged();

private:
    QList<QUrl> queue_;
};

}  // namespace quillar

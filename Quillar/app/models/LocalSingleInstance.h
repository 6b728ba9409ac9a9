#pragma once
// One instance per user where no session bus carries the hand-over: a lock file in a private runtime folder says
// which process is the instance, and a local socket beside it carries a later launch's files (and its activation
// token) to that process. The instance also holds the lock when it owns the bus name, so that a launch without a
// bus finds an instance that started with one, and the other way round.
//
// The lock is taken before the Qt application exists; listening and handing over need one (a QCoreApplication is
// enough for a launch that only hands over). Requests reach the handler on the thread that listens, in arrival
// order.
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

#include "Platform/desktop/SingleInstance.h"

class QLocalServer;
class QLocalSocket;

namespace quillar {

class LocalSingleInstance : public QObject {
    Q_OBJECT

public:
    using Request = platform::SingleInstance::Request;
    using Handler = std::function<void(const Request&)>;
    enum class Claim { instance, taken, failed };
    enum class Handover { delivered, instance, failed };
    struct RetryPolicy {
        int attempts = 40;
        std::chrono::milliseconds interval{250};
        // Waits between two attempts; none sleeps for `interval`.
        std::function<void(std::chrono::milliseconds)> pause;
    };

    // A request's limits: a launch names at most this many files, in at most this many bytes.
    static constexpr int maxURIs = 1000;
    static constexpr qint64 maxRequestBytes = 1 << 20;

    // Over `folder`; an empty one is the default runtime folder.
    explicit LocalSingleInstance(QString folder = {}, QObject* parent = nullptr);
    ~LocalSingleInstance() override;

    // "$XDG_RUNTIME_DIR/Quillar" when the runtime folder is set, absolute and private; otherwise a folder of the
    // user's own in the temporary folder ("quillar-<uid>"). Either is made private (0700) when it is new.
    static QString defaultFolder();
    // Whether `folder` may hold the lock and the socket: a real folder (no symbolic link) owned by this user that
    // no one else may enter. Made (0700) when missing and its parent exists.
    static bool preparePrivateFolder(const QString& folder, QString* problem = nullptr);

    const QString& folder() const { return folder_; }
    QString lockPath() const;
    QString socketPath() const;

    // Takes the lock: `instance` when this process holds it now, `taken` while another live process holds it,
    // `failed` when the folder or the lock cannot be used (see problem()).
    Claim claim();
    bool holdsLock() const;
    // As the instance, once a Qt application exists: listens on the socket (a socket left by a process that is
    // gone is removed first) and hands each request to `handler`. False when it cannot listen.
    bool listen(Handler handler);
    // While the lock is taken: delivers the URIs (or an activation) to the instance, trying again while it cannot
    // be reached (it may hold the lock before it listens). Takes the lock itself once the instance is gone
    // (`instance`); `failed` when the attempts run out. Needs a Qt application (a QCoreApplication will do).
    Handover handOver(const std::vector<std::string>& uris, const std::string& activationToken,
                      const RetryPolicy& policy);
    Handover handOver(const std::vector<std::string>& uris, const std::string& activationToken);

    // Why the last step did not work, for the log.
    const QString& problem() const { return problem_; }

    // The wire form of a request (one line of JSON) and its reading; none for a malformed line.
    static QByteArray encode(const Request& request);
    static std::optional<Request> decode(const QByteArray& line);

private:
    bool deliverOnce(const Request& request);
    void acceptConnections();
    void readFrom(QLocalSocket* socket);

    QString folder_;
    QString problem_;
    std::unique_ptr<QLockFile> lock_;
    QPointer<QLocalServer> server_;
    Handler handler_;
};

}  // namespace quillar

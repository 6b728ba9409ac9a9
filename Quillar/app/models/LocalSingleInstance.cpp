#include "Quillar/app/models/LocalSingleInstance.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillar {

namespace {

constexpr int answerTimeoutMs = 10000;
const QByteArray acknowledgement = "ok\n";

bool isPrivateFolder(const QByteArray& path, QString* problem) {
    struct stat facts {};
    if (::lstat(path.constData(), &facts) != 0) {
        if (problem) *problem = QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISDIR(facts.st_mode)) {
        if (problem) *problem = QString::fromLocal8Bit(path) + QStringLiteral(" is not a folder");
        return false;
    }
    if (facts.st_uid != ::getuid()) {
        if (problem) *problem = QString::fromLocal8Bit(path) + QStringLiteral(" belongs to another user");
        return false;
    }
    if ((facts.st_mode & 077) != 0) {
        if (problem) *problem = QString::fromLocal8Bit(path) + QStringLiteral(" is open to other users");
        return false;
    }
    return true;
}

}  // namespace

LocalSingleInstance::LocalSingleInstance(QString folder, QObject* parent)
    : QObject(parent), folder_(folder.isEmpty() ? defaultFolder() : std::move(folder)) {}

LocalSingleInstance::~LocalSingleInstance() {
    if (server_) server_->close();
    if (lock_) lock_->unlock();
}

QString LocalSingleInstance::defaultFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(QFile::encodeName(runtime), nullptr))
        return QDir(runtime).filePath(QStringLiteral("Quillar"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("quillar-%1").arg(::getuid()));
}

bool LocalSingleInstance::preparePrivateFolder(const QString& folder, QString* problem) {
    const QByteArray path = QFile::encodeName(folder);
    // Made private from the start: no moment in which another user could place something in it.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        if (problem) *problem = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return isPrivateFolder(path, problem);
}

QString LocalSingleInstance::lockPath() const { return QDir(folder_).filePath(QStringLiteral("instance.lock")); }

QString LocalSingleInstance::socketPath() const { return QDir(folder_).filePath(QStringLiteral("instance.socket")); }

bool LocalSingleInstance::holdsLock() const { return lock_ && lock_->isLocked(); }

LocalSingleInstance::Claim LocalSingleInstance::claim() {
    if (holdsLock()) return Claim::instance;
    if (!preparePrivateFolder(folder_, &problem_)) return Claim::failed;
    if (!lock_) {
        lock_ = std::make_unique<QLockFile>(lockPath());
        // A lock is stale only when its process is gone, never because it is old: the instance may run for days.
        lock_->setStaleLockTime(0);
    }
    if (lock_->tryLock(0)) return Claim::instance;
    switch (lock_->error()) {
        case QLockFile::LockFailedError: return Claim::taken;
        case QLockFile::PermissionError: problem_ = QStringLiteral("the lock file cannot be written"); break;
        default: problem_ = QStringLiteral("the lock file cannot be used"); break;
    }
    return Claim::failed;
}

bool LocalSingleInstance::listen(Handler handler) {
    if (!holdsLock()) {
        problem_ = QStringLiteral("listening without the lock");
        return false;
    }
    handler_ = std::move(handler);
    if (server_) return true;
    // The lock is ours, so a socket file left here belongs to an instance that is gone.
    QLocalServer::removeServer(socketPath());
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath())) {
        problem_ = server->errorString();
        delete server;
        return false;
    }
    server_ = server;
    connect(server, &QLocalServer::newConnection, this, &LocalSingleInstance::acceptConnections);
    return true;
}

void LocalSingleInstance::acceptConnections() {
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        readFrom(socket);
    }
}

void LocalSingleInstance::readFrom(QLocalSocket* socket) {
    if (socket->property("answered").toBool()) return;
    if (!socket->canReadLine()) {
        // A launch that sends more than a request may hold, without ending its line, is cut off.
        if (socket->bytesAvailable() > maxRequestBytes) socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(maxRequestBytes + 1);
    const auto request = decode(line);
    if (!request) {
        socket->abort();
        return;
    }
    socket->setProperty("answered", true);
    socket->write(acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    if (handler_) handler_(*request);
}

QByteArray LocalSingleInstance::encode(const Request& request) {
    QJsonArray uris;
    for (const auto& uri : request.uris) uris.append(QString::fromStdString(uri));
    QJsonObject object{{QStringLiteral("uris"), uris},
                       {QStringLiteral("activationToken"), QString::fromStdString(request.activationToken)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<LocalSingleInstance::Request> LocalSingleInstance::decode(const QByteArray& line) {
    if (line.size() > maxRequestBytes || !line.endsWith('\n')) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue uris = object.value(QStringLiteral("uris"));
    const QJsonValue token = object.value(QStringLiteral("activationToken"));
    if (!uris.isArray() || !(token.isString() || token.isUndefined())) return std::nullopt;
    const QJsonArray list = uris.toArray();
    if (list.size() > maxURIs) return std::nullopt;
    Request request;
    for (const QJsonValue& uri : list) {
        if (!uri.isString() || uri.toString().isEmpty()) return std::nullopt;
        request.uris.push_back(uri.toString().toStdString());
    }
    request.activationToken = token.toString().toStdString();
    return request;
}

bool LocalSingleInstance::deliverOnce(const Request& request) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(answerTimeoutMs)) {
        problem_ = socket.errorString();
        return false;
    }
    socket.write(encode(request));
    if (!socket.waitForBytesWritten(answerTimeoutMs)) {
        problem_ = socket.errorString();
        return false;
    }
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 64) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(answerTimeoutMs)) break;
        answer += socket.read(64 - answer.size());
    }
    if (answer != acknowledgement) {
        problem_ = QStringLiteral("the running instance did not confirm the hand-over");
        return false;
    }
    return true;
}

LocalSingleInstance::Handover LocalSingleInstance::handOver(const std::vector<std::string>& uris,
                                                            const std::string& activationToken) {
    return handOver(uris, activationToken, RetryPolicy());
}

LocalSingleInstance::Handover LocalSingleInstance::handOver(const std::vector<std::string>& uris,
                                                            const std::string& activationToken,
                                                            const RetryPolicy& policy) {
    Request request{uris, activationToken};
    if (request.uris.size() > static_cast<std::size_t>(maxURIs)) request.uris.resize(maxURIs);
    for (int attempt = 1;; ++attempt) {
        if (deliverOnce(request)) return Handover::delivered;
        // The instance may have ended meanwhile: then this launch is the instance.
        const Claim claimed = claim();
        if (claimed == Claim::instance) return Handover::instance;
        if (claimed == Claim::failed || attempt >= policy.attempts) return Handover::failed;
        if (policy.pause) policy.pause(policy.interval);
        else std::this_thread::sleep_for(policy.interval);
    }
}

}  // namespace quillar

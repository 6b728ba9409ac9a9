#pragma once
// The reader's latest status message ("Copied with page"), one for the whole process. Posting counts a new token
// and makes the message the latest; the reader's status row shows the latest and may clear it. The token tells a
// repeated message from the one before, so the row shows it again.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <optional>

#include "Quillar/foundation/interface/models/QmlSingleton.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class ReaderStatusRelay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasLatest READ hasLatest NOTIFY latestChanged)
    Q_PROPERTY(QString latestText READ latestText NOTIFY latestChanged)
    Q_PROPERTY(quint64 latestToken READ latestToken NOTIFY latestChanged)
    Q_PROPERTY(quint64 token READ token NOTIFY latestChanged)

public:
    struct Message {
        QString text;
        std::uint64_t token = 0;
        bool operator==(const Message&) const = default;
    };

    static ReaderStatusRelay& shared() { return sharedInstance<ReaderStatusRelay>(); }
    static ReaderStatusRelay* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<ReaderStatusRelay>(); }

    const std::optional<Message>& latest() const { return latest_; }
    std::uint64_t token() const { return token_; }
    // Counts a new token and makes (text, token) the latest message.
    void post(const QString& text);
    // Clears the latest message when it is still the one with `token` (a newer message stays).
    Q_INVOKABLE void clear(quint64 token);

    bool hasLatest() const { return latest_.has_value(); }
    QString latestText() const { return latest_ ? latest_->text : QString(); }
    quint64 latestToken() const { return latest_ ? latest_->token : 0; }

signals:
    void latestChanged();

private:
    friend ReaderStatusRelay& sharedInstance<ReaderStatusRelay>();
    ReaderStatusRelay() = default;

    std::optional<Message> latest_;
    std::uint64_t token_ = 0;
};

}  // namespace quillar

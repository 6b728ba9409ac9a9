#pragma once
// Opens a web address the user chose. On the desktop every link, the product's own pages included, goes to the
// default browser; only http, https and mailto links are opened at all. A web link that no browser took (none is
// installed, or none answers) is kept as the unopened address, so that the window can say so and offer it for
// copying; nothing is opened in its place.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "Quillar/foundation/interface/models/QmlSingleton.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class WebLinkOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The last web link the desktop did not open; empty once the notice about it is closed.
    Q_PROPERTY(QString unopenedAddress READ unopenedAddress NOTIFY unopenedAddressChanged)

public:
    static WebLinkOpener& shared() { return sharedInstance<WebLinkOpener>(); }
    static WebLinkOpener* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<WebLinkOpener>(); }

    // Answers whether the link was handed on. A refused link (another scheme) is only logged; a web link the
    // desktop did not take becomes the unopened address.
    Q_INVOKABLE static bool openWebLink(const QUrl& url);

    const QString& unopenedAddress() const { return unopenedAddress_; }
    // Puts the unopened address on the clipboard.
    Q_INVOKABLE void copyUnopenedAddress() const;
    Q_INVOKABLE void dismissUnopened();

signals:
    void unopenedAddressChanged();

private:
    friend WebLinkOpener& sharedInstance<WebLinkOpener>();
    WebLinkOpener() = default;
    void setUnopenedAddress(const QString& address);

    QString unopenedAddress_;
};

}  // namespace quillar

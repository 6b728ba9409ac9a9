#pragma once
// Opens a web address the user chose. On the desktop every link, the product's own pages included, goes to the
// default browser; only http, https and mailto links are opened at all.
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class WebLinkOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Never fails visibly; answers whether the link was handed on.
    Q_INVOKABLE static bool openWebLink(const QUrl& url);
};

}  // namespace quillar

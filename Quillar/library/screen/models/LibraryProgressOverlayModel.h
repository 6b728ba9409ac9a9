#pragma once
// The library's progress card over its screen: the upload card (heading by phase, the bar and percentage while
// bytes go up, cancel) before the bulk card (an indeterminate indicator with "completed of total"), else none.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Quillar/library/screen/LibraryProgressOverlayChoice.h"

#include "Quillar/library/screen/models/LibraryScreenModel.h"

namespace quillar {

class LibraryProgressOverlayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quillar::LibraryScreenModel* screen READ screen WRITE setScreen NOTIFY changed)
    // "upload", "bulk" or "" (no card).
    Q_PROPERTY(QString card READ cardName NOTIFY changed)
    Q_PROPERTY(QString uploadHeading READ uploadHeading NOTIFY changed)
    Q_PROPERTY(bool showsUploadProgress READ showsUploadProgress NOTIFY changed)
    Q_PROPERTY(bool barIsIndeterminate READ barIsIndeterminate NOTIFY changed)
    Q_PROPERTY(double uploadFraction READ uploadFraction NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(QString bulkText READ bulkText NOTIFY changed)

public:
    explicit LibraryProgressOverlayModel(QObject* parent = nullptr);

    LibraryScreenModel* screen() const { return screen_.data(); }
    void setScreen(LibraryScreenModel* screen);

    LibraryProgressCard card() const;
    QString cardName() const;
    QString uploadHeading() const;
    bool showsUploadProgress() const;
    bool barIsIndeterminate() const;
    double uploadFraction() const;
    QString percentText() const;
    QString bulkText() const;

    // The card goes at once; then the model cancels its running transfers.
    Q_INVOKABLE void cancelUpload();

signals:
    void changed();

private:
    QPointer<LibraryScreenModel> screen_;
    QMetaObject::Connection screenConnection_;
    QList<QMetaObject::Connection> modelConnections_;
};

}  // namespace quillar

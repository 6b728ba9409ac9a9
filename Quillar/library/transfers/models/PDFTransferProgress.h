#pragma once
// How far the running download and upload are, in whole hundredths, observed only by the views that show them.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class PDFTransferProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double downloadFraction READ downloadFraction NOTIFY downloadFractionChanged)
    Q_PROPERTY(double uploadFraction READ uploadFraction NOTIFY uploadFractionChanged)

public:
    explicit PDFTransferProgress(QObject* parent = nullptr);

    // 0 for anything of 0 or below or not a number, else the value up to 1 cut down to whole hundredths; stored
    // and announced only when it differs.
    static double quantized(double value);

    double downloadFraction() const { return downloadFraction_; }
    double uploadFraction() const { return uploadFraction_; }
    void setDownloadFraction(double value);
    void setUploadFraction(double value);

signals:
    void downloadFractionChanged();
    void uploadFractionChanged();

private:
    double downloadFraction_ = 0;
    double uploadFraction_ = 0;
};

}  // namespace quillar

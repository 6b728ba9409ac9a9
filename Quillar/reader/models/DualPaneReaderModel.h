#pragma once
// The reader's two-pane model, as far as the pen goes: the ink, eraser and lasso switches with their observers,
// whether annotations are hidden, the pen's colour, width and kind, and the status line. Each switch's setter runs
// that switch's observer afterwards, whether or not the value changed:
//   eraser on while the lasso is on -> the lasso goes off;
//   ink off while the lasso is on   -> the lasso goes off (through its own setter);
//   lasso on while the eraser is on -> the eraser goes off (through its own setter).
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <string>

#include "Quillar/foundation/preferences/QuillarPenColor.h"
#include "Quillar/foundation/preferences/QuillarPenKind.h"
#include "Quillar/foundation/preferences/QuillarPenWidth.h"

namespace quillar {

class DualPaneReaderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")
    Q_PROPERTY(bool inkEnabled READ inkEnabled WRITE setInkEnabled NOTIFY inkEnabledChanged)
    Q_PROPERTY(bool eraserEnabled READ eraserEnabled WRITE setEraserEnabled NOTIFY eraserEnabledChanged)
    Q_PROPERTY(bool lassoEnabled READ lassoEnabled WRITE setLassoEnabled NOTIFY lassoEnabledChanged)
    Q_PROPERTY(bool annotationsHidden READ annotationsHidden WRITE setAnnotationsHidden NOTIFY annotationsHiddenChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusLineChanged)
    Q_PROPERTY(int statusRevision READ statusRevision NOTIFY statusLineChanged)

public:
    enum class StatusEmphasis { normal, attention };
    struct StatusLine {
        std::string text;
        StatusEmphasis emphasis = StatusEmphasis::normal;
        std::uint32_t revision = 0;
        bool operator==(const StatusLine&) const = default;
    };

    // The pen values start from the stored preferences.
    explicit DualPaneReaderModel(QObject* parent = nullptr);

    bool inkEnabled() const { return inkEnabled_; }
    void setInkEnabled(bool enabled);
    bool eraserEnabled() const { return eraserEnabled_; }
    void setEraserEnabled(bool enabled);
    bool lassoEnabled() const { return lassoEnabled_; }
    void setLassoEnabled(bool enabled);
    bool annotationsHidden() const { return annotationsHidden_; }
    void setAnnotationsHidden(bool hidden);

    QuillarPenColor penColor() const { return penColor_; }
    void setPenColor(QuillarPenColor color);
    QuillarPenWidth penWidth() const { return penWidth_; }
    void setPenWidth(QuillarPenWidth width);
    QuillarPenKind penKind() const { return penKind_; }
    void setPenKind(QuillarPenKind kind);

    const StatusLine& statusLine() const { return statusLine_; }
    // A new status: the revision goes up by one (wrapping), so that an equal text still counts as new.
    void showStatus(std::string text, StatusEmphasis emphasis = StatusEmphasis::normal);
    QString statusText() const { return QString::fromStdString(statusLine_.text); }
    int statusRevision() const { return int(statusLine_.revision); }

signals:
    void inkEnabledChanged();
    void eraserEnabledChanged();
    void lassoEnabledChanged();
    void annotationsHiddenChanged();
    void penChanged();
    void statusLineChanged();

private:
    bool inkEnabled_ = false;
    bool eraserEnabled_ = false;
    bool lassoEnabled_ = false;
    bool annotationsHidden_ = false;
    QuillarPenColor penColor_;
    QuillarPenWidth penWidth_;
    QuillarPenKind penKind_;
    StatusLine statusLine_;
};

}  // namespace quillar

#pragma once
// The logic of the thin handle between the reader and a side column: the width a drag proposes (towards the
// reader widens the column, mirrored right to left, kept between the minimum and the maximum that leaves the
// reader 400 points), the width at the start of the drag, the ±20-point accessibility steps and the spoken value.
// The owner keeps the live width of a drag (change), stores the final one (commit) and returns to the default
// (reset).
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "Quillar/reader/sections/ReaderColumnWidths.h"

namespace quillar {

class ReaderColumnResizerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Side side READ side WRITE setSide NOTIFY configurationChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(qreal minimum READ minimum WRITE setMinimum NOTIFY configurationChanged)
    Q_PROPERTY(qreal maximum READ maximum WRITE setMaximum NOTIFY configurationChanged)
    // The full width available to the reader; 1 or less is not measured yet.
    Q_PROPERTY(qreal readerWidth READ readerWidth WRITE setReaderWidth NOTIFY configurationChanged)
    Q_PROPERTY(qreal otherColumns READ otherColumns WRITE setOtherColumns NOTIFY configurationChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY configurationChanged)
    Q_PROPERTY(bool dragging READ isDragging NOTIFY draggingChanged)
    // Whether moving the handle to the right on screen widens the column (the Right key's step then increments).
    Q_PROPERTY(bool widensTowardRight READ widensTowardRight NOTIFY configurationChanged)
    // The width as spoken: "%lld pt" with the width rounded to the nearest point.
    Q_PROPERTY(QString valueText READ valueText NOTIFY widthChanged)

public:
    enum class Side { Leading, Trailing };
    Q_ENUM(Side)

    explicit ReaderColumnResizerModel(QObject* parent = nullptr);

    Side side() const { return side_; }
    void setSide(Side side);
    qreal width() const { return width_; }
    void setWidth(qreal width);
    qreal minimum() const { return rules_.minimum; }
    void setMinimum(qreal minimum);
    qreal maximum() const { return rules_.maximum; }
    void setMaximum(qreal maximum);
    qreal readerWidth() const { return rules_.readerWidth; }
    void setReaderWidth(qreal width);
    qreal otherColumns() const { return rules_.otherColumns; }
    void setOtherColumns(qreal width);
    bool rightToLeft() const { return rules_.rightToLeft; }
    void setRightToLeft(bool rightToLeft);
    bool isDragging() const { return dragStartWidth_.has_value(); }
    std::optional<qreal> dragStartWidth() const { return dragStartWidth_; }
    QString valueText() const;
    bool widensTowardRight() const { return rules_.adjustTranslation(true) > 0; }

    Q_INVOKABLE qreal proposedWidth(qreal start, qreal translation) const;
    // A drag moved to `translation` (window coordinates) since it began: the first change keeps the width it
    // started from; emits change with the proposed width.
    Q_INVOKABLE void dragChanged(qreal translation);
    // The drag ended at `translation`: emits commit with the proposed width and forgets the start.
    Q_INVOKABLE void dragEnded(qreal translation);
    // One accessibility step; an increment always widens the column. Emits commit.
    Q_INVOKABLE void adjust(bool increment);

signals:
    void configurationChanged();
    void widthChanged();
    void draggingChanged();
    void change(qreal width);
    void commit(qreal width);

private:
    Side side_ = Side::Leading;
    qreal width_ = 0;
    ReaderColumnWidths::Resizer rules_;
    std::optional<qreal> dragStartWidth_;
};

}  // namespace quillar

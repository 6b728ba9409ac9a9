#pragma once
// The citation hover card: shown with the hovered citation's label at its place while the pointer rests on one and
// the surface allows cards, hidden otherwise. Attached to a view, the view's hover events drive it through the
// surface's answers. Main thread only.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

#include "Quillar/citations/CitationHoverTarget.h"

namespace quillar {

struct CitationHoverInteraction {
    // What a view answers for the hover: the citation under a point (view coordinates), and whether cards may show.
    struct Surface {
        std::function<std::optional<CitationHoverTarget>(QPointF)> target;
        std::function<bool()> isAllowed;
    };
};

class CitationHoverModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader")
    Q_PROPERTY(bool cardVisible READ cardVisible NOTIFY cardChanged)
    Q_PROPERTY(QString label READ label NOTIFY cardChanged)
    Q_PROPERTY(QRectF anchor READ anchor NOTIFY cardChanged)

public:
    explicit CitationHoverModel(QObject* parent = nullptr) : QObject(parent) {}

    bool cardVisible() const { return target_.has_value(); }
    QString label() const { return target_ ? QString::fromStdString(target_->label) : QString(); }
    QRectF anchor() const;
    const std::optional<CitationHoverTarget>& target() const { return target_; }

    // The pointer is at a point of the surface's view; none: it left.
    void pointerMoved(const CitationHoverInteraction::Surface& surface, std::optional<QPointF> point);

    // Installs one hover interaction for the model on the view, replacing one that serves another model; no model
    // removes it.
    static void attach(CitationHoverModel* model, QQuickItem& view, CitationHoverInteraction::Surface surface);
    // The model the view's interaction serves, if any.
    static CitationHoverModel* attachedModel(const QQuickItem& view);

signals:
    void cardChanged();

private:
    void show(std::optional<CitationHoverTarget> target);
    std::optional<CitationHoverTarget> target_;
};

}  // namespace quillar

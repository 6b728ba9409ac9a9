#include "Quillar/citations/models/CitationHoverModel.h"

#include <QEvent>
#include <QHoverEvent>

namespace quillar {

namespace {

constexpr const char* interactionName = "quillar.citationHover";

// Feeds the view's hover events to the model, asking the surface at each move.
class HoverInteraction final : public QObject {
public:
    HoverInteraction(CitationHoverModel* model, CitationHoverInteraction::Surface surface, QObject* parent)
        : QObject(parent), model_(model), surface_(std::move(surface)) {
        setObjectName(interactionName);
    }
    CitationHoverModel* model() const { return model_.data(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!model_) return false;
        switch (event->type()) {
            case QEvent::HoverEnter:
            case QEvent::HoverMove:
                model_->pointerMoved(surface_, static_cast<QHoverEvent*>(event)->position());
                break;
            case QEvent::HoverLeave: model_->pointerMoved(surface_, std::nullopt); break;
            default: break;
        }
        return false;
    }

private:
    QPointer<CitationHoverModel> model_;
    CitationHoverInteraction::Surface surface_;
};

HoverInteraction* interactionOf(const QQuickItem& view) {
    return view.findChild<HoverInteraction*>(interactionName, Qt::FindDirectChildrenOnly);
}

}  // namespace

QRectF CitationHoverModel::anchor() const {
    if (!target_) return {};
    return {target_->anchor.minX(), target_->anchor.minY(), target_->anchor.width(), target_->anchor.height()};
}

void CitationHoverModel::show(std::optional<CitationHoverTarget> target) {
    if (target == target_) return;
    target_ = std::move(target);
    emit cardChanged();
}

void CitationHoverModel::pointerMoved(const CitationHoverInteraction::Surface& surface, std::optional<QPointF> point) {
    if (!point || !surface.isAllowed || !surface.isAllowed() || !surface.target) return show(std::nullopt);
    show(surface.target(*point));
}

void CitationHoverModel::attach(CitationHoverModel* model, QQuickItem& view, CitationHoverInteraction::Surface surface) {
    HoverInteraction* existing = interactionOf(view);
    if (existing && existing->model() == model && model) return;
    if (existing) {
        view.removeEventFilter(existing);
        if (existing->model()) existing->model()->pointerMoved({}, std::nullopt);
        delete existing;
    }
    if (!model) return;
    auto* interaction = new HoverInteraction(model, std::move(surface), &view);
    view.setAcceptHoverEvents(true);
    view.installEventFilter(interaction);
}

CitationHoverModel* CitationHoverModel::attachedModel(const QQuickItem& view) {
    HoverInteraction* interaction = interactionOf(view);
    return interaction ? interaction->model() : nullptr;
}

}  // namespace quillar

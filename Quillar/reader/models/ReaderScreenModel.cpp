#include "Quillar/reader/models/ReaderScreenModel.h"

#include <algorithm>

#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/ink/pencil/views/ReaderPencilInteractionHost.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

ReaderScreenModel::ReaderScreenModel(QObject* parent) : QObject(parent), model_(new DualPaneReaderModel(this)) {}

PencilToolState ReaderScreenModel::pencilToolState() const {
    return {model_->inkEnabled(), model_->eraserEnabled(), highlightPenArmed_};
}

// Actions -------------------------------------------------------------------------------------------------------------

void ReaderScreenModel::handlePencilAction(int action, std::optional<platform::Point> point) {
    const PencilToolState state = pencilToolState();
    const bool exactlyPen = state == PencilToolState{true, false, false};
    switch (action) {
        case int(PencilAction::ignore):
        case int(PencilAction::runSystemShortcut): return;
        case int(PencilAction::switchEraser):
            applyPencilToolAction(state == PencilToolState{true, true, false} ? PencilTool::pen : PencilTool::eraser);
            QuillarAnalytics::trackPencilGesture(1);
            return;
        case int(PencilAction::switchPrevious):
            applyPencilToolAction(previousPencilTool_.value_or(exactlyPen ? PencilTool::eraser : PencilTool::pen));
            QuillarAnalytics::trackPencilGesture(2);
            return;
        default:
            setPencilPalette(PencilPaletteRequest::make(point));
            QuillarAnalytics::trackPencilGesture(3);
            return;
    }
}

void ReaderScreenModel::applyPencilToolAction(PencilTool target) {
    const PencilTool current = pencilToolState().activeTool();
    if (target == current) return;
    if (target == PencilTool::highlightPen) QuillarAnalytics::trackFeatureUsed("hl_pen");
    previousPencilTool_ = current;
    const bool eraserBefore = model_->eraserEnabled();
    if (target == PencilTool::off) {
        model_->setInkEnabled(false);
    } else {
        stickyPlacementArmed_ = rectHighlightArmed_ = imageAnnotationArmed_ = false;
        model_->setAnnotationsHidden(false);
        model_->setInkEnabled(true);
    }
    // Switching ink off writes the eraser choice back as it was, so it survives until ink comes on again.
    model_->setEraserEnabled(target == PencilTool::off ? eraserBefore : target == PencilTool::eraser);
    model_->setLassoEnabled(false);
    highlightPenArmed_ = target == PencilTool::highlightPen;

    const char* key = "reader.status.ink_on";
    switch (target) {
        case PencilTool::pen:
            key = current == PencilTool::eraser ? "reader.status.pencil_eraser_off" : "reader.status.ink_on";
            break;
        case PencilTool::highlightPen: key = "reader.status.hl_pen_on"; break;
        case PencilTool::eraser: key = "reader.status.pencil_eraser_on"; break;
        case PencilTool::off: key = "reader.status.pencil_ink_off"; break;
    }
    model_->showStatus(L10nCatalog::localizedText(key));
}

// The palette ---------------------------------------------------------------------------------------------------------

void ReaderScreenModel::setPencilPalette(std::optional<PencilPaletteRequest> request) {
    if (request == pencilPalette_) return;
    pencilPalette_ = std::move(request);
    PencilToolPaletteModel* replaced = paletteModel_.data();
    paletteModel_ = pencilPalette_ ? makePencilPalette(*pencilPalette_) : nullptr;
    emit pencilPaletteChanged();
    emit pencilPalettePositionChanged();
    if (replaced) {
        // The replaced palette leaves the screen and reports its dismissal, which no longer matches.
        replaced->disappeared();
        replaced->deleteLater();
    }
}

QString ReaderScreenModel::pencilPaletteToken() const {
    return pencilPalette_ ? QString::fromStdString(pencilPalette_->token) : QString();
}

void ReaderScreenModel::dismissPencilPalette(const std::string& token) {
    if (pencilPalette_ && pencilPalette_->token == token) setPencilPalette(std::nullopt);
}

template <typename Apply>
void ReaderScreenModel::selectPenValue(Apply apply) {
    apply();
    setPencilPalette(std::nullopt);
}

PencilToolPaletteModel* ReaderScreenModel::makePencilPalette(const PencilPaletteRequest& request) {
    const std::string token = request.token;
    const QPointer<ReaderScreenModel> self(this);
    PencilToolPaletteModel::Callbacks callbacks;
    callbacks.onSelectColor = [self](QuillarPenColor color) {
        if (!self) return;
        self->selectPenValue([&] {
            self->model_->setPenColor(color);
            Preferences::setInkPenColor(self->model_->penColor());
        });
    };
    callbacks.onSelectWidth = [self](QuillarPenWidth width) {
        if (!self) return;
        self->selectPenValue([&] {
            self->model_->setPenWidth(width);
            Preferences::setInkPenWidth(self->model_->penWidth());
        });
    };
    callbacks.onSelectKind = [self](QuillarPenKind kind) {
        if (!self) return;
        self->selectPenValue([&] {
            self->model_->setPenKind(kind);
            Preferences::setInkPenKind(self->model_->penKind());
        });
    };
    callbacks.onSelectTool = [self](PencilTool tool) {
        if (!self) return;
        self->applyPencilToolAction(tool);
        self->setPencilPalette(std::nullopt);
    };
    callbacks.onDismiss = [self, token] {
        if (self) self->dismissPencilPalette(token);
    };
    return new PencilToolPaletteModel(pencilToolState(), model_->penColor(), model_->penWidth(), model_->penKind(),
                                      std::move(callbacks), !readingModeActive_, this);
}

void ReaderScreenModel::attachPencilInteraction(QWindow* window) {
    if (!interactionHost_) {
        const QPointer<ReaderScreenModel> self(this);
        interactionHost_ = new ReaderPencilInteractionHost(
            [self](int action) {
                if (self) self->handlePencilAction(action, std::nullopt);
            },
            [self](int action, std::optional<platform::Point> point) {
                if (self) self->handlePencilAction(action, point);
            },
            this);
    }
    if (window)
        interactionHost_->attach(window);
    else
        interactionHost_->detach();
}

// Position ------------------------------------------------------------------------------------------------------------

void ReaderScreenModel::setReaderArea(const QRectF& area) {
    if (area == readerArea_) return;
    readerArea_ = area;
    emit pencilPalettePositionChanged();
}

QPointF ReaderScreenModel::pencilPalettePosition() const {
    if (!pencilPalette_) return {};
    const platform::Rect area(readerArea_.x(), readerArea_.y(), readerArea_.width(), readerArea_.height());
    const platform::Point centre = pencilPalettePosition(*pencilPalette_, area);
    return {centre.x, centre.y};
}

platform::Point ReaderScreenModel::pencilPalettePosition(const PencilPaletteRequest& request,
                                                         const platform::Rect& area) {
    const double w = area.size.width, h = area.size.height;
    if (!request.location) return {w * 0.5, h - 96};
    const double x = std::min(std::max(request.location->x - area.origin.x, 238.0), w - 238);
    const double y = std::min(std::max(request.location->y - area.origin.y - 72, 40.0), h - 40);
    return {x, y};
}

}  // namespace quillar

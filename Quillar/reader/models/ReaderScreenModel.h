#pragma once
// The reader screen's state as far as the pencil goes: the highlighter pen, the annotation placement modes, reading
// mode, the tool palette on screen and the tool that was active before the last tool change, over the two-pane
// model's pen switches. applyPencilToolAction is the one entry for tool changes, from the pencil, the palette and
// the reader's tool commands; handlePencilAction turns a pencil tap or squeeze into one.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "Platform/geometry/Rect.h"
#include "Quillar/ink/pencil/PencilPaletteRequest.h"
#include "Quillar/ink/pencil/PencilToolState.h"
#include "Quillar/ink/pencil/models/PencilToolPaletteModel.h"
#include "Quillar/reader/models/DualPaneReaderModel.h"

#include <QWindow>

namespace quillar {

class ReaderPencilInteractionHost;

class ReaderScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader")
    Q_PROPERTY(quillar::DualPaneReaderModel* model READ model CONSTANT)
    Q_PROPERTY(QObject* pencilPalette READ pencilPaletteObject NOTIFY pencilPaletteChanged)
    Q_PROPERTY(QString pencilPaletteToken READ pencilPaletteToken NOTIFY pencilPaletteChanged)
    Q_PROPERTY(QPointF pencilPalettePosition READ pencilPalettePosition NOTIFY pencilPalettePositionChanged)
    Q_PROPERTY(QRectF readerArea READ readerArea WRITE setReaderArea NOTIFY pencilPalettePositionChanged)

public:
    // The pencil's preferred actions, by their raw values.
    enum class PencilAction {
        ignore = 0,
        switchEraser = 1,
        switchPrevious = 2,
        showColorPalette = 3,
        showInkAttributes = 4,
        showContextualPalette = 5,
        runSystemShortcut = 6,
    };

    explicit ReaderScreenModel(QObject* parent = nullptr);

    DualPaneReaderModel* model() const { return model_; }

    bool highlightPenArmed() const { return highlightPenArmed_; }
    void setHighlightPenArmed(bool armed) { highlightPenArmed_ = armed; }
    bool stickyPlacementArmed() const { return stickyPlacementArmed_; }
    void setStickyPlacementArmed(bool armed) { stickyPlacementArmed_ = armed; }
    bool rectHighlightArmed() const { return rectHighlightArmed_; }
    void setRectHighlightArmed(bool armed) { rectHighlightArmed_ = armed; }
    bool imageAnnotationArmed() const { return imageAnnotationArmed_; }
    void setImageAnnotationArmed(bool armed) { imageAnnotationArmed_ = armed; }
    bool isReadingModeActive() const { return readingModeActive_; }
    void setReadingModeActive(bool active) { readingModeActive_ = active; }
    const std::optional<PencilTool>& previousPencilTool() const { return previousPencilTool_; }

    PencilToolState pencilToolState() const;

    // A pencil tap (no point) or squeeze (at the stylus, window points) with the action the user prefers.
    void handlePencilAction(int action, std::optional<platform::Point> point);
    void applyPencilToolAction(PencilTool target);

    // The palette on screen: the request, and the palette made for it (none without a request).
    const std::optional<PencilPaletteRequest>& pencilPalette() const { return pencilPalette_; }
    void setPencilPalette(std::optional<PencilPaletteRequest> request);
    PencilToolPaletteModel* pencilPaletteModel() const { return paletteModel_.data(); }
    QObject* pencilPaletteObject() const { return paletteModel_.data(); }
    QString pencilPaletteToken() const;
    // The palette's dismissal: clears the palette only while it is still the one made for `token`, so that the
    // palette a new request replaced cannot take the new one away with it.
    void dismissPencilPalette(const std::string& token);

    // The reader area's frame, in the same (window) points as the squeeze location.
    QRectF readerArea() const { return readerArea_; }
    void setReaderArea(const QRectF& area);
    // The palette's centre in the reader area.
    QPointF pencilPalettePosition() const;
    // Without a location (w × 0.5, h − 96); with one, 72 points above it, kept 238 points from the sides and 40
    // from the top and bottom (the far limit wins when the area is too small for both).
    static platform::Point pencilPalettePosition(const PencilPaletteRequest& request, const platform::Rect& area);

    // Carries the pencil's tap and squeeze in the window from now on (none: in no window).
    Q_INVOKABLE void attachPencilInteraction(QWindow* window);

signals:
    void pencilPaletteChanged();
    void pencilPalettePositionChanged();

private:
    PencilToolPaletteModel* makePencilPalette(const PencilPaletteRequest& request);
    template <typename Apply>
    void selectPenValue(Apply apply);

    QPointer<DualPaneReaderModel> model_;
    bool highlightPenArmed_ = false;
    bool stickyPlacementArmed_ = false;
    bool rectHighlightArmed_ = false;
    bool imageAnnotationArmed_ = false;
    bool readingModeActive_ = false;
    std::optional<PencilTool> previousPencilTool_;
    std::optional<PencilPaletteRequest> pencilPalette_;
    QPointer<PencilToolPaletteModel> paletteModel_;
    QRectF readerArea_;
    ReaderPencilInteractionHost* interactionHost_ = nullptr;
};

}  // namespace quillar

#pragma once
// What the pencil tool palette shows and what its controls do: the pen state, colour, width and kind, whether the
// kind button shows, and one callback per control. The palette changes nothing by itself; its owner applies the
// choice and takes the palette away. Shown, it dismisses itself after 4 seconds; taken away before that, it still
// reports its dismissal, which the owner matches against the palette it shows now.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/preferences/QuillarPenColor.h"
#include "Quillar/foundation/preferences/QuillarPenKind.h"
#include "Quillar/foundation/preferences/QuillarPenWidth.h"
#include "Quillar/ink/pencil/PencilToolState.h"

namespace quillar {

class PencilToolPaletteModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the palette's owner")
    Q_PROPERTY(int activeTool READ activeTool CONSTANT)
    Q_PROPERTY(int penColor READ penColorIndex CONSTANT)
    Q_PROPERTY(int penWidth READ penWidthIndex CONSTANT)
    Q_PROPERTY(int penKind READ penKindIndex CONSTANT)
    Q_PROPERTY(bool showsKind READ showsKind CONSTANT)

public:
    static constexpr Duration autoDismissDelay = std::chrono::seconds(4);

    struct Callbacks {
        std::function<void(QuillarPenColor)> onSelectColor;
        std::function<void(QuillarPenWidth)> onSelectWidth;
        std::function<void(QuillarPenKind)> onSelectKind;
        std::function<void(PencilTool)> onSelectTool;
        std::function<void()> onDismiss;
    };

    PencilToolPaletteModel(PencilToolState state, QuillarPenColor penColor, QuillarPenWidth penWidth,
                           QuillarPenKind penKind, Callbacks callbacks, bool showsKind, QObject* parent = nullptr);
    ~PencilToolPaletteModel() override;

    const PencilToolState& state() const { return state_; }
    int activeTool() const { return int(state_.activeTool()); }
    int penColorIndex() const { return int(penColor_); }
    int penWidthIndex() const { return int(penWidth_); }
    int penKindIndex() const { return int(penKind_); }
    bool showsKind() const { return showsKind_; }

    // The controls, by case index; each calls exactly one callback.
    Q_INVOKABLE void selectColor(int color);
    Q_INVOKABLE void selectWidth(int width);
    Q_INVOKABLE void selectKind(int kind);
    Q_INVOKABLE void selectTool(int tool);

    // The palette came on screen: the 4-second wait starts (once) on the shared main queue.
    Q_INVOKABLE void appeared();
    // The palette left the screen: a wait still running ends early, and the dismissal is reported all the same.
    Q_INVOKABLE void disappeared();

    // For the views: the catalogue texts and symbol names they show.
    Q_INVOKABLE static QString colorAccessibilityLabel(int color);
    Q_INVOKABLE static QString widthLabel(int width);
    Q_INVOKABLE static QString toolSymbol(int tool);
    Q_INVOKABLE static QString toolAccessibilityLabel(int tool);
    Q_INVOKABLE static QString kindSymbol(int kind);
    Q_INVOKABLE static QString kindLabel(int kind);
    // The kind after `kind` in case order, wrapping round.
    Q_INVOKABLE static int nextKind(int kind);
    // The pen colour as "#rrggbb".
    Q_INVOKABLE static QString colorHex(int color);

private:
    void dismiss();

    PencilToolState state_;
    QuillarPenColor penColor_;
    QuillarPenWidth penWidth_;
    QuillarPenKind penKind_;
    Callbacks callbacks_;
    bool showsKind_;
    std::shared_ptr<ScheduledWork> wait_;
    bool dismissed_ = false;
};

}  // namespace quillar

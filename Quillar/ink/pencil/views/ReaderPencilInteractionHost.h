#pragma once
// The pencil's tap and squeeze for a whole window. A stylus here has barrel buttons, not gestures: a click of the
// first barrel button while the pen is off the surface, with no stroke in between, is the tap; a click of the
// second is the squeeze, at the stylus's position in the window. Each runs the action the user prefers for it
// (fixed: tap switches to and from the eraser, squeeze shows the tool palette). The clicks are taken, so that they
// do not also reach the window as a middle or right click.
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "Platform/geometry/Rect.h"

#include <QWindow>

namespace quillar {

class ReaderPencilInteractionHost : public QObject {
    Q_OBJECT

public:
    using TapHandler = std::function<void(int preferredAction)>;
    using SqueezeHandler = std::function<void(int preferredAction, std::optional<platform::Point> location)>;

    ReaderPencilInteractionHost(TapHandler onTap, SqueezeHandler onSqueeze, QObject* parent = nullptr);
    ~ReaderPencilInteractionHost() override;

    // Carries the interaction in `window`; nothing happens when it already does.
    void attach(QWindow* window);
    void detach();
    QWindow* host() const { return host_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TapHandler onTap_;
    SqueezeHandler onSqueeze_;
    QPointer<QWindow> host_;
    Qt::MouseButton pending_ = Qt::NoButton;
};

}  // namespace quillar

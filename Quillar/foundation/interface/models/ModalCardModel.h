#pragma once
// The state of one modal card: its geometry in the space it is presented over, how dark its backdrop is, and what
// a tap on the backdrop does. Views bind to it; the arithmetic lives in ModalCardLayout.
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "Quillar/foundation/interface/ModalCardLayout.h"

namespace quillar {

class ModalCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs: the presentation's size and safe-area insets, and whether the touch is blocked.
    Q_PROPERTY(double containerWidth READ containerWidth WRITE setContainerWidth NOTIFY layoutChanged)
    Q_PROPERTY(double containerHeight READ containerHeight WRITE setContainerHeight NOTIFY layoutChanged)
    Q_PROPERTY(double insetTop READ insetTop WRITE setInsetTop NOTIFY layoutChanged)
    Q_PROPERTY(double insetBottom READ insetBottom WRITE setInsetBottom NOTIFY layoutChanged)
    Q_PROPERTY(double insetLeading READ insetLeading WRITE setInsetLeading NOTIFY layoutChanged)
    Q_PROPERTY(double insetTrailing READ insetTrailing WRITE setInsetTrailing NOTIFY layoutChanged)
    Q_PROPERTY(bool interactionBlocked READ interactionBlocked WRITE setInteractionBlocked NOTIFY interactionBlockedChanged)
    // Outputs.
    Q_PROPERTY(double layoutScale READ layoutScale NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY layoutChanged)
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY layoutChanged)
    Q_PROPERTY(double outerTop READ outerTop NOTIFY layoutChanged)
    Q_PROPERTY(double outerBottom READ outerBottom NOTIFY layoutChanged)
    Q_PROPERTY(double outerHorizontal READ outerHorizontal NOTIFY layoutChanged)
    Q_PROPERTY(double innerTop READ innerTop NOTIFY layoutChanged)
    Q_PROPERTY(double innerBottom READ innerBottom NOTIFY layoutChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY layoutChanged)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity NOTIFY layoutChanged)
    Q_PROPERTY(double shadowRadius READ shadowRadius CONSTANT)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY CONSTANT)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    Q_PROPERTY(double backdropOpacity READ backdropOpacity NOTIFY darkChanged)

public:
    explicit ModalCardModel(QObject* parent = nullptr);

    double containerWidth() const { return width_; }
    void setContainerWidth(double v) { setInput(width_, v); }
    double containerHeight() const { return height_; }
    void setContainerHeight(double v) { setInput(height_, v); }
    double insetTop() const { return insets_.top; }
    void setInsetTop(double v) { setInput(insets_.top, v); }
    double insetBottom() const { return insets_.bottom; }
    void setInsetBottom(double v) { setInput(insets_.bottom, v); }
    double insetLeading() const { return insets_.leading; }
    void setInsetLeading(double v) { setInput(insets_.leading, v); }
    double insetTrailing() const { return insets_.trailing; }
    void setInsetTrailing(double v) { setInput(insets_.trailing, v); }
    bool interactionBlocked() const { return blocked_; }
    void setInteractionBlocked(bool blocked);

    const ModalCardLayout& layout() const { return layout_; }
    double layoutScale() const { return layout_.scale; }
    bool compact() const { return layout_.compact; }
    double cardWidth() const { return layout_.cardWidth; }
    double cardHeight() const { return layout_.cardHeight; }
    double outerTop() const { return layout_.outerTop; }
    double outerBottom() const { return layout_.outerBottom; }
    double outerHorizontal() const { return layout_.outerHorizontal; }
    double innerTop() const { return layout_.innerTop; }
    double innerBottom() const { return layout_.innerBottom; }
    double cornerRadius() const { return layout_.cornerRadius; }
    double shadowOpacity() const { return layout_.shadowOpacity; }
    double shadowRadius() const { return ModalCardLayout::shadowRadius; }
    double shadowOffsetY() const { return ModalCardLayout::shadowOffsetY; }

    // Dark when the shared appearance choice is dark, or follows a dark desktop.
    bool isDark() const;
    double backdropOpacity() const { return modalCardBackdropOpacity(isDark()); }

    // A tap on the backdrop: reported unless touches are blocked.
    Q_INVOKABLE void tapBackdrop();

signals:
    void layoutChanged();
    void interactionBlockedChanged();
    void darkChanged();
    void backdropTapped();

private:
    void setInput(double& field, double value);

    double width_ = 0;
    double height_ = 0;
    SafeAreaInsets insets_;
    bool blocked_ = false;
    ModalCardLayout layout_ = ModalCardLayout::forContainer({});
};

}  // namespace quillar

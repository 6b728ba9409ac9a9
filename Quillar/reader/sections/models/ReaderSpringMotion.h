#pragma once
// The reader's layout spring (response 0.25 s, damping fraction 0.85) as an easing curve and a duration for QML
// animations, and whether the desktop asks for less motion (the views then move without animation).
#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class ReaderSpringMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion CONSTANT)

public:
    static constexpr double response = 0.25;
    static constexpr double dampingFraction = 0.85;
    // Long enough for the spring to settle well within a hundredth of a point on any move the row makes.
    static constexpr int durationMilliseconds = 500;

    using QObject::QObject;

    // The spring's step response over the duration: 0 at the start, exactly 1 at the end, a slight overshoot
    // between.
    static double progress(double t);
    static QEasingCurve easing();
    static int duration() { return durationMilliseconds; }
    static bool reduceMotion();
};

}  // namespace quillar

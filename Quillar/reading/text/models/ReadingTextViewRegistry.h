#pragma once
// What reading mode keeps about its text views that others look up: the ink canvas laid over the column, held
// weakly (the surface owns it), so that text selection can tell the canvas's touches from its own.
#include <QObject>
#include <QPointer>

namespace quillar {

class ReadingTextViewRegistry {
public:
    QPointer<QObject> canvasView;
};

}  // namespace quillar

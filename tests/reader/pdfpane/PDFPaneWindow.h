#pragma once
// A PDF pane in an offscreen window of its own, showing a document, with the input a person gives it: wheel steps,
// clicks, drags and keys delivered through the window, and a wait for the pane's drawing to settle.
#include <QImage>
#include <QPointF>
#include <QQuickWindow>
#include <memory>
#include <string>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"

namespace quillar::test {

struct PDFPaneWindow {
    std::unique_ptr<PDFPaneItem> pane;
    std::unique_ptr<QQuickWindow> window;

    explicit PDFPaneWindow(const std::string& pdfBytes, int width = 800, int height = 600);
    // The same for a pane of a subclass.
    PDFPaneWindow(std::unique_ptr<PDFPaneItem> pane, const std::string& pdfBytes, int width = 800, int height = 600);
    // The pane goes before its window.
    ~PDFPaneWindow();

    // Renders frames until every shown page has its tiles and the workers are idle; false when that does not happen
    // within a generous bound.
    bool settle();
    // One frame, drawn and read back.
    QImage grab();

    // Where a page point (page space) lies in the window.
    QPointF at(Point pagePoint, int pageIndex) const;

    void wheel(QPointF at, QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton);
    void move(QPointF at, Qt::MouseButton held = Qt::LeftButton);
    void release(QPointF at, Qt::MouseButton button = Qt::LeftButton);
    void click(QPointF at, Qt::MouseButton button = Qt::LeftButton);
    void doubleClick(QPointF at);
    void drag(QPointF from, QPointF to, int steps = 8);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
};

// The colour of a window pixel at a point (in window points), read from a grab.
QColor pixel(const QImage& image, QPointF at);

}  // namespace quillar::test

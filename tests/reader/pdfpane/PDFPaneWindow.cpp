#include "tests/reader/pdfpane/PDFPaneWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <chrono>

#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"

namespace quillar::test {

PDFPaneWindow::PDFPaneWindow(const std::string& pdfBytes, int width, int height)
    : PDFPaneWindow(std::make_unique<PDFPaneItem>(), pdfBytes, width, height) {}

PDFPaneWindow::PDFPaneWindow(std::unique_ptr<PDFPaneItem> item, const std::string& pdfBytes, int width, int height)
    : pane(std::move(item)) {
    pane->setDocument(platform::PDFDocument::fromBytes(pdfBytes));
    window = hostInWindow(*pane, width, height);
    window->requestActivate();
    showAndSettle(*window);
    pane->forceActiveFocus();
}

PDFPaneWindow::~PDFPaneWindow() { pane.reset(); }

bool PDFPaneWindow::settle() {
    for (int round = 0; round < 100; ++round) {
        window->grabWindow();
        QCoreApplication::processEvents();
        if (pane->isRenderingSettled()) return true;
        pane->waitForRenderWork(std::chrono::seconds(20));
        QCoreApplication::processEvents();
    }
    return false;
}

QImage PDFPaneWindow::grab() {
    QCoreApplication::processEvents();
    return window->grabWindow();
}

QPointF PDFPaneWindow::at(Point pagePoint, int pageIndex) const {
    const auto view = pane->convertFromPage(pagePoint, pageIndex);
    return view ? pane->mapToScene(*view) : QPointF(-1, -1);
}

void PDFPaneWindow::wheel(QPointF at, QPoint angleDelta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), angleDelta, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(window.get(), &event);
    QCoreApplication::processEvents();
}

void PDFPaneWindow::press(QPointF at, Qt::MouseButton button) {
    QMouseEvent event(QEvent::MouseButtonPress, at, window->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &event);
}

void PDFPaneWindow::move(QPointF at, Qt::MouseButton held) {
    QMouseEvent event(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &event);
}

void PDFPaneWindow::release(QPointF at, Qt::MouseButton button) {
    QMouseEvent event(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &event);
    QCoreApplication::processEvents();
}

void PDFPaneWindow::click(QPointF at, Qt::MouseButton button) {
    press(at, button);
    release(at, button);
}

void PDFPaneWindow::doubleClick(QPointF at) {
    click(at);
    click(at);
}

void PDFPaneWindow::drag(QPointF from, QPointF to, int steps) {
    press(from);
    for (int i = 1; i <= steps; ++i) move(from + (to - from) * (double(i) / steps));
    release(to);
}

void PDFPaneWindow::key(int key, Qt::KeyboardModifiers modifiers) { pressKey(*window, key, modifiers); }

QColor pixel(const QImage& image, QPointF at) {
    const double ratio = image.devicePixelRatio();
    return image.pixelColor(int(at.x() * ratio), int(at.y() * ratio));
}

}  // namespace quillar::test

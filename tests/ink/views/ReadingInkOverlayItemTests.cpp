// The reading ink overlay offscreen: rows drawn as polylines at their frames, the rows asked for one frame height
// around the view, nothing drawn without height, a frame set twice redrawing once, and input passing through.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>

#include "Quillar/ink/views/ReadingInkOverlayItem.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"

namespace quillar {
namespace {

using Row = ReadingInkOverlayItem::Row;
using namespace quillar::test;

ReadingInkRenderStroke polyline(std::vector<Point> points, platform::ink::Color color = {0.8f, 0.1f, 0.1f, 1},
                                double width = 4) {
    return {std::move(points), color, width};
}

// A host item that counts the mouse presses the overlay lets through.
class PressTarget : public QQuickItem {
public:
    int presses = 0;
    PressTarget() { setAcceptedMouseButtons(Qt::LeftButton); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};

bool inked(const QImage& image, QPoint at) {
    const QColor c = image.pixelColor(at);
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}

TEST(ReadingInkOverlay, DrawsEachRowsStrokesAtTheRowAndAsksAroundItsFrame) {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    std::vector<QRectF> asked;
    const auto rows = [&](const QRectF& rect) {
        asked.push_back(rect);
        return std::vector<Row>{
            {QRectF(60, 40, 100, 30), {polyline({{0, 10}, {80, 10}}), polyline({{5, 5}})}},  // one point: skipped
            {QRectF(60, 90, 100, 30), {polyline({{20, 0}, {20, 25}})}},
        };
    };
    QPainter painter(&image);
    EXPECT_EQ(ReadingInkOverlayItem::draw(painter, QRectF(50, 30, 200, 100), rows), 2);
    painter.end();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QRectF(50, -70, 200, 300));
    // Row 1 at (10, 10) in the view: its line runs from x 10 to 90 at y 20.
    EXPECT_TRUE(inked(image, {50, 20}));
    EXPECT_FALSE(inked(image, {50, 30}));
    EXPECT_TRUE(inked(image, {30, 75}));  // row 2 at (10, 60), its line at x 30
    EXPECT_FALSE(inked(image, {150, 75}));

    // A view without height draws nothing and asks for nothing.
    QImage empty(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter emptyPainter(&empty);
    EXPECT_EQ(ReadingInkOverlayItem::draw(emptyPainter, QRectF(0, 0, 200, 0), rows), 0);
    EXPECT_EQ(asked.size(), 1u);
}

struct HostedOverlay {
    PressTarget* host = new PressTarget;
    std::unique_ptr<QQuickWindow> window = hostInWindow(*host, 320, 200);
    ReadingInkOverlayItem* overlay = new ReadingInkOverlayItem(host);
    int draws = 0;

    HostedOverlay() {
        window->setColor(Qt::white);
        overlay->setRows([this](const QRectF&) {
            ++draws;
            return std::vector<Row>{
                {QRectF(20, 20, 280, 40), {polyline({{0, 20}, {60, 5}, {120, 30}, {260, 10}})}},
                {QRectF(20, 90, 280, 60),
                 {polyline({{10, 10}, {240, 50}}, {0.1f, 0.3f, 0.9f, 1}, 2.5),
                  polyline({{10, 50}, {240, 10}}, {0.1f, 0.6f, 0.2f, 1}, 6)}},
            };
        });
        overlay->setFrame(QRectF(0, 0, 320, 200));
        showAndSettle(*window);
    }
    ~HostedOverlay() { delete host; }
};

TEST(ReadingInkOverlay, OffscreenItShowsThePolylinesRedrawsOnlyOnAChangedFrameAndLetsInputThrough) {
    HostedOverlay h;
    EXPECT_EQ(h.overlay->z(), 1000);
    const QImage first = h.window->grabWindow();
    EXPECT_TRUE(inked(first, {20, 40}));  // the first row's line begins at (20, 40)
    const int afterFirst = h.draws;
    EXPECT_GE(afterFirst, 1);

    h.overlay->setFrame(QRectF(0, 0, 320, 200));
    h.window->grabWindow();
    EXPECT_EQ(h.draws, afterFirst);
    h.overlay->setFrame(QRectF(0, 10, 320, 190));
    h.window->grabWindow();
    EXPECT_EQ(h.draws, afterFirst + 1);

    clickAt(*h.window, {100, 40});
    EXPECT_EQ(h.host->presses, 1);
}

TEST(ReadingInkOverlay, Screenshots) {
    HostedOverlay h;
    bool dark = false;
    saveLightAndDarkScreenshots(*h.window, "reading-ink-overlay", [&] {
        h.window->setColor(dark ? QColor(0x1e, 0x1e, 0x1e) : Qt::white);
        dark = !dark;
    });
}

}  // namespace
}  // namespace quillar

// The pencil palette layer over a reader area, driven by the reader's palette requests (screenshots
// pencil-palette-layer.png and pencil-palette-layer-dark.png).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/reader/models/ReaderScreenModel.h"
#include "tests/support/HostedQml.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

TEST(ReaderPencilPaletteLayer, ShowsTheRequestedPaletteWhereTheReaderPlacesIt) {
    IsolatedAppFolders folders;
    auto queue = std::make_shared<ManualMainQueue>();
    MainQueue::setShared(queue);
    {
        ReaderScreenModel screen;
        screen.model()->setInkEnabled(true);
        screen.setReaderArea(QRectF(0, 0, 900, 600));
        HostedQml view("ink", "PencilPaletteLayer.qml", {{"animated", false}}, QSize(900, 600));
        ASSERT_TRUE(view.object) << view.problems.join("\n").toStdString();
        QObject* layer = view.object.get();
        const auto follow = [&] {
            layer->setProperty("paletteModel", QVariant::fromValue(screen.pencilPaletteModel()));
            layer->setProperty("centre", screen.pencilPalettePosition());
        };
        QObject::connect(&screen, &ReaderScreenModel::pencilPaletteChanged, layer, follow);
        QObject::connect(&screen, &ReaderScreenModel::pencilPalettePositionChanged, layer, follow);
        EXPECT_EQ(view.item("pencil.palette"), nullptr);

        screen.handlePencilAction(5, platform::Point{10, 300});  // a squeeze at the left edge
        ASSERT_NE(view.item("pencil.palette"), nullptr);
        EXPECT_EQ(view.centre("pencil.palette"), QPointF(238, 228));

        // A second squeeze moves the palette; the first one's dismissal does not take the new one away.
        screen.handlePencilAction(5, std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the replaced palette goes
        ASSERT_TRUE(screen.pencilPalette());
        ASSERT_NE(view.item("pencil.palette"), nullptr);
        EXPECT_EQ(view.centre("pencil.palette"), QPointF(450, 504));
        const QStringList warnings = view.warnings();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
        view.screenshots("pencil-palette-layer");

        // A choice applies and takes the palette away.
        clickAt(*view.window, view.centre("pencil.palette.tool.2"));
        EXPECT_TRUE(screen.model()->eraserEnabled());
        EXPECT_FALSE(screen.pencilPalette());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(view.item("pencil.palette"), nullptr);
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join("\n").toStdString();
        queue->runPending();
    }
    MainQueue::setShared(nullptr);
}

}  // namespace
}  // namespace quillar::test

// The pencil tool values, the palette's model and view (screenshots pencil-tool-palette.png and
// pencil-tool-palette-dark.png), and the hover ring over an ink canvas.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "Quillar/ink/pencil/PencilHoverStyle.h"
#include "Quillar/ink/pencil/PencilToolState.h"
#include "Quillar/ink/pencil/models/PencilToolPaletteModel.h"
#include "Quillar/ink/pencil/views/PencilHoverPreview.h"
#include "Quillar/ink/pencil/views/PencilHoverRingItem.h"
#include "Quillar/ink/views/InkCanvasItem.h"
#include "tests/support/HostedQml.h"
#include "tests/support/Screenshot.h"

namespace quillar::test {
namespace {

TEST(PencilToolState, ActiveToolFollowsInkThenHighlighterThenEraser) {
    struct Case {
        PencilToolState state;
        PencilTool tool;
    };
    const std::vector<Case> cases = {
        {{false, false, false}, PencilTool::off},         {{false, true, true}, PencilTool::off},
        {{true, false, false}, PencilTool::pen},          {{true, true, false}, PencilTool::eraser},
        {{true, false, true}, PencilTool::highlightPen},  {{true, true, true}, PencilTool::highlightPen},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.state.activeTool(), c.tool) << c.state.inkEnabled << c.state.eraserEnabled
                                                << c.state.highlightPenArmed;
}

TEST(PencilHoverStyle, PensShowTheirWidthAndEverythingElseAnEraser) {
    const platform::ink::Color red{1, 0, 0, 1};
    EXPECT_EQ(PencilHoverStyle::forTool(platform::ink::InkingTool(platform::ink::InkType::pen, red, 2)),
              (PencilHoverStyle{red, 4, false}));
    EXPECT_EQ(PencilHoverStyle::forTool(platform::ink::InkingTool(platform::ink::InkType::marker, red, 9)),
              (PencilHoverStyle{red, 9, false}));
    for (const platform::ink::Tool tool : {platform::ink::Tool(platform::ink::EraserTool{}),
                                           platform::ink::Tool(platform::ink::LassoTool{})})
        EXPECT_EQ(PencilHoverStyle::forTool(tool), (PencilHoverStyle{PencilHoverStyle::gray, 14, true}));
}

// A palette model whose callbacks are recorded as "name:value".
struct RecordedPalette {
    std::vector<std::string> calls;
    std::unique_ptr<PencilToolPaletteModel> model;

    explicit RecordedPalette(bool showsKind = true, PencilToolState state = {true, false, false}) {
        PencilToolPaletteModel::Callbacks callbacks;
        callbacks.onSelectColor = [this](QuillarPenColor c) { calls.push_back("color:" + rawValue(c)); };
        callbacks.onSelectWidth = [this](QuillarPenWidth w) { calls.push_back("width:" + rawValue(w)); };
        callbacks.onSelectKind = [this](QuillarPenKind k) { calls.push_back("kind:" + rawValue(k)); };
        callbacks.onSelectTool = [this](PencilTool t) { calls.push_back("tool:" + rawValue(t)); };
        callbacks.onDismiss = [this] { calls.push_back("dismiss"); };
        model = std::make_unique<PencilToolPaletteModel>(state, QuillarPenColor::blue, QuillarPenWidth::medium,
                                                         QuillarPenKind::fountainPen, std::move(callbacks), showsKind);
    }
};

struct InstalledManualMainQueue {
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    InstalledManualMainQueue() { MainQueue::setShared(queue); }
    ~InstalledManualMainQueue() { MainQueue::setShared(nullptr); }
};

TEST(PencilToolPaletteModel, DismissesItselfFourSecondsAfterShowingAndOnceOnly) {
    InstalledManualMainQueue main;
    RecordedPalette shown;
    shown.model->appeared();
    shown.model->appeared();
    main.queue->advance(std::chrono::milliseconds(3999));
    EXPECT_TRUE(shown.calls.empty());
    main.queue->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(shown.calls, std::vector<std::string>{"dismiss"});
    shown.model->disappeared();
    EXPECT_EQ(shown.calls.size(), 1u);

    // Taken away early, it still reports its dismissal, at once and not again at 4 s.
    RecordedPalette early;
    early.model->appeared();
    early.model->disappeared();
    main.queue->advance(std::chrono::seconds(5));
    EXPECT_EQ(early.calls, std::vector<std::string>{"dismiss"});
}

TEST(PencilToolPaletteModel, TogglesKindsInCaseOrder) {
    EXPECT_EQ(PencilToolPaletteModel::nextKind(int(QuillarPenKind::pen)), int(QuillarPenKind::fountainPen));
    EXPECT_EQ(PencilToolPaletteModel::nextKind(int(QuillarPenKind::fountainPen)), int(QuillarPenKind::pen));
    EXPECT_EQ(PencilToolPaletteModel::kindSymbol(int(QuillarPenKind::fountainPen)), "scribble.variable");
    EXPECT_EQ(PencilToolPaletteModel::kindSymbol(int(QuillarPenKind::pen)), "scribble");
    EXPECT_EQ(PencilToolPaletteModel::toolSymbol(int(PencilTool::off)), "hand.draw");
}

TEST(PencilToolPaletteView, EachControlCallsExactlyOneCallback) {
    InstalledManualMainQueue main;
    RecordedPalette palette;
    HostedQml view("ink", "PencilToolPalette.qml", {{"paletteModel", QVariant::fromValue(palette.model.get())}},
                   QSize(560, 90));
    ASSERT_TRUE(view.window) << view.problems.join("\n").toStdString();
    struct Case {
        QString control;
        std::string call;
    };
    const std::vector<Case> cases = {
        {"pencil.palette.color.0", "color:black"}, {"pencil.palette.color.4", "color:orange"},
        {"pencil.palette.width.0", "width:thin"},  {"pencil.palette.width.2", "width:thick"},
        {"pencil.palette.kind", "kind:pen"},       {"pencil.palette.tool.0", "tool:pen"},
        {"pencil.palette.tool.1", "tool:highlightPen"}, {"pencil.palette.tool.2", "tool:eraser"},
        {"pencil.palette.tool.3", "tool:off"},
    };
    for (const auto& c : cases) {
        palette.calls.clear();
        const QPointF at = view.centre(c.control);
        ASSERT_GE(at.x(), 0) << c.control.toStdString();
        clickAt(*view.window, at);
        EXPECT_EQ(palette.calls, std::vector<std::string>{c.call}) << c.control.toStdString();
    }
    // The pen is the active tool: only its button is marked.
    EXPECT_TRUE(view.item("pencil.palette.tool.0")->property("active").toBool());
    EXPECT_FALSE(view.item("pencil.palette.tool.3")->property("active").toBool());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join("\n").toStdString();
    view.screenshots("pencil-tool-palette");

    main.queue->advance(PencilToolPaletteModel::autoDismissDelay);
    EXPECT_EQ(palette.calls.back(), "dismiss");
}

TEST(PencilToolPaletteView, WithoutKindTheWidthsStartWithTheThinDot) {
    InstalledManualMainQueue main;
    RecordedPalette palette(false, {false, true, true});
    HostedQml view("ink", "PencilToolPalette.qml", {{"paletteModel", QVariant::fromValue(palette.model.get())}},
                   QSize(520, 90));
    ASSERT_TRUE(view.window) << view.problems.join("\n").toStdString();
    EXPECT_EQ(view.item("pencil.palette.kind"), nullptr);
    EXPECT_LT(view.centre("pencil.palette.width.0").x(), view.centre("pencil.palette.width.1").x());
    EXPECT_LT(view.centre("pencil.palette.width.0").x() - view.item("pencil.palette.widths")->mapToScene({0, 0}).x(),
              23);
    // Ink off: the hand is the only active tool, whatever the other flags say.
    for (int tool = 0; tool < 4; ++tool)
        EXPECT_EQ(view.item(QStringLiteral("pencil.palette.tool.%1").arg(tool))->property("active").toBool(),
                  tool == int(PencilTool::off));
}

// A canvas in a window with a hover preview whose style the test sets.
struct HoveredCanvas {
    QQuickItem root;
    std::unique_ptr<QQuickWindow> window = hostInWindow(root, 200, 200);
    InkCanvasItem* canvas = new InkCanvasItem(&root);
    std::optional<PencilHoverStyle> style = PencilHoverStyle{{0, 0, 1, 1}, 4, false};
    PencilHoverPreview preview{canvas, [this] { return style; }};

    HoveredCanvas() { canvas->setSize({200, 200}); }
    PencilHoverRingItem& ring() { return *preview.ring(); }
};

TEST(PencilHoverPreview, ScalesTheRingWithTheZoom) {
    HoveredCanvas h;
    h.preview.hover(GestureState::began, {50, 60});
    ASSERT_TRUE(h.preview.isRingVisible());
    EXPECT_DOUBLE_EQ(h.ring().look().diameter, 4);
    EXPECT_DOUBLE_EQ(h.ring().look().lineWidth, 1.5);
    EXPECT_EQ(h.ring().look().centre, QPointF(50, 60));
    EXPECT_NEAR(h.ring().look().fill.alphaF(), 0.18, 0.005);
    EXPECT_NEAR(h.ring().look().stroke.alphaF(), 0.9, 0.005);
    EXPECT_EQ(h.ring().look().dashLength, 0);

    h.canvas->setZoomScale(2);
    h.preview.hover(GestureState::changed, {50, 60});
    EXPECT_DOUBLE_EQ(h.ring().look().diameter, 8);
    EXPECT_DOUBLE_EQ(h.ring().look().lineWidth, 3);

    h.style = PencilHoverStyle{PencilHoverStyle::gray, 14, true};
    h.preview.hover(GestureState::changed, {50, 60});
    EXPECT_EQ(h.ring().look().fill.alpha(), 0);
    EXPECT_NEAR(h.ring().look().stroke.alphaF(), 0.8, 0.005);
    EXPECT_DOUBLE_EQ(h.ring().look().dashLength, 6);
    EXPECT_DOUBLE_EQ(h.ring().look().diameter, 28);
}

TEST(PencilHoverPreview, HidesWhilePenIsDownAndWithoutAStyle) {
    HoveredCanvas h;
    h.preview.hover(GestureState::changed, {10, 10});
    EXPECT_TRUE(h.preview.isRingVisible());
    h.preview.hover(GestureState::changed, {10, 10}, 0.5);  // lifted above the surface
    EXPECT_FALSE(h.preview.isRingVisible());

    h.preview.hover(GestureState::changed, {10, 10});
    emit h.canvas->drawingGestureChanged(GestureState::began);
    EXPECT_FALSE(h.preview.isRingVisible());
    h.preview.hover(GestureState::changed, {12, 12});
    EXPECT_FALSE(h.preview.isRingVisible());
    emit h.canvas->drawingGestureChanged(GestureState::ended);
    h.preview.hover(GestureState::changed, {12, 12});
    EXPECT_TRUE(h.preview.isRingVisible());

    h.style.reset();
    h.preview.hover(GestureState::changed, {12, 12});
    EXPECT_FALSE(h.preview.isRingVisible());

    // The canvas's own signals drive it: a hover in page points, then the stylus leaving.
    h.style = PencilHoverStyle{{0, 0, 1, 1}, 4, false};
    emit h.canvas->hoverMoved(QPointF(20, 30), 1.0);
    EXPECT_TRUE(h.preview.isRingVisible());
    EXPECT_EQ(h.ring().look().centre, h.canvas->itemPoint({20, 30}));
    emit h.canvas->hoverEnded();
    EXPECT_FALSE(h.preview.isRingVisible());

    // A stroke drawn on the canvas puts the pen down until it ends.
    const auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(h.window.get(), &event);
    };
    mouse(QEvent::MouseButtonPress, {40, 40}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {60, 60}, Qt::LeftButton);
    EXPECT_TRUE(h.preview.isPenDown());
    mouse(QEvent::MouseButtonRelease, {60, 60}, Qt::NoButton);
    EXPECT_FALSE(h.preview.isPenDown());

    h.preview.detach();
    EXPECT_EQ(h.preview.ring(), nullptr);
    emit h.canvas->hoverMoved(QPointF(20, 30), 1.0);  // detached: nothing happens
}

}  // namespace
}  // namespace quillar::test

// The reader's pencil tool changes and pencil actions, the palette it shows and where, the two-pane model's pen
// switches, and the barrel-button tap and squeeze of a window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTabletEvent>
#include <QWindow>

#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/ink/pencil/views/ReaderPencilInteractionHost.h"
#include "Quillar/reader/models/ReaderScreenModel.h"
#include "tests/support/RecordingTelemetry.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

// The reader in a given pen state; the key of its last status text, found back from the text.
struct Reader {
    ReaderScreenModel screen;
    DualPaneReaderModel& model = *screen.model();

    explicit Reader(PencilToolState state = {true, false, false}) {
        model.setInkEnabled(state.inkEnabled);
        model.setEraserEnabled(state.eraserEnabled);
        screen.setHighlightPenArmed(state.highlightPenArmed);
    }
    std::string statusKey() const {
        for (const char* key : {"reader.status.ink_on", "reader.status.pencil_eraser_off", "reader.status.hl_pen_on",
                                "reader.status.pencil_eraser_on", "reader.status.pencil_ink_off"})
            if (L10nCatalog::localizedText(key) == model.statusLine().text) return key;
        return model.statusLine().text.empty() ? "" : "?";
    }
};

TEST(ReaderPencilTools, ApplyingAToolSetsTheSwitchesAndTheStatus) {
    struct Case {
        const char* name;
        PencilToolState from;
        PencilTool target;
        PencilToolState to;
        const char* status;
    };
    const std::vector<Case> cases = {
        {"pen from eraser", {true, true, false}, PencilTool::pen, {true, false, false}, "reader.status.pencil_eraser_off"},
        {"pen from off", {false, false, false}, PencilTool::pen, {true, false, false}, "reader.status.ink_on"},
        {"pen from highlighter", {true, false, true}, PencilTool::pen, {true, false, false}, "reader.status.ink_on"},
        {"eraser from pen", {true, false, false}, PencilTool::eraser, {true, true, false},
         "reader.status.pencil_eraser_on"},
        {"highlighter from eraser", {true, true, false}, PencilTool::highlightPen, {true, false, true},
         "reader.status.hl_pen_on"},
        {"off keeps the eraser flag", {true, true, false}, PencilTool::off, {false, true, false},
         "reader.status.pencil_ink_off"},
        {"off from highlighter", {true, false, true}, PencilTool::off, {false, false, false},
         "reader.status.pencil_ink_off"},
        {"pen after off clears the eraser", {false, true, false}, PencilTool::pen, {true, false, false},
         "reader.status.ink_on"},
    };
    for (const auto& c : cases) {
        Reader r(c.from);
        const PencilTool before = c.from.activeTool();
        r.model.setLassoEnabled(!c.from.eraserEnabled && c.from.inkEnabled);
        r.screen.applyPencilToolAction(c.target);
        EXPECT_EQ(r.screen.pencilToolState(), c.to) << c.name;
        EXPECT_EQ(r.statusKey(), c.status) << c.name;
        EXPECT_EQ(r.model.statusLine().revision, 1u) << c.name;
        EXPECT_EQ(r.screen.previousPencilTool(), before) << c.name;
        EXPECT_FALSE(r.model.lassoEnabled()) << c.name;
    }
}

TEST(ReaderPencilTools, TheActiveToolChangesNothing) {
    InstalledRecordingTelemetry telemetry;
    Reader r({true, false, true});
    r.screen.applyPencilToolAction(PencilTool::highlightPen);
    EXPECT_EQ(r.model.statusLine().revision, 0u);
    EXPECT_EQ(r.screen.previousPencilTool(), std::nullopt);
    EXPECT_TRUE(telemetry.analytics->events("Feature.used").empty());
    r.screen.applyPencilToolAction(PencilTool::pen);
    r.screen.applyPencilToolAction(PencilTool::highlightPen);
    ASSERT_EQ(telemetry.analytics->events("Feature.used").size(), 1u);
    EXPECT_EQ(telemetry.analytics->events("Feature.used")[0].at("feature"), "hl_pen");
    EXPECT_EQ(r.model.statusLine().revision, 2u);
}

TEST(ReaderPencilTools, DrawingToolsEndPlacementModesAndShowAnnotations) {
    for (const PencilTool tool : {PencilTool::pen, PencilTool::highlightPen, PencilTool::eraser, PencilTool::off}) {
        Reader r({tool == PencilTool::off, false, false});
        r.screen.setStickyPlacementArmed(true);
        r.screen.setRectHighlightArmed(true);
        r.screen.setImageAnnotationArmed(true);
        r.model.setAnnotationsHidden(true);
        r.screen.applyPencilToolAction(tool);
        const bool ends = tool != PencilTool::off;
        EXPECT_EQ(r.screen.stickyPlacementArmed(), !ends) << rawValue(tool);
        EXPECT_EQ(r.screen.rectHighlightArmed(), !ends) << rawValue(tool);
        EXPECT_EQ(r.screen.imageAnnotationArmed(), !ends) << rawValue(tool);
        EXPECT_EQ(r.model.annotationsHidden(), !ends) << rawValue(tool);
    }
}

TEST(ReaderPencilActions, TapAndSqueezeActionsApplyToolsAndReportTheGesture) {
    InstalledRecordingTelemetry telemetry;
    const auto actions = [&] {
        std::vector<std::string> out;
        for (const auto& parameters : telemetry.analytics->events("Pencil.gesture")) out.push_back(parameters.at("action"));
        return out;
    };
    Reader r;
    r.screen.handlePencilAction(1, std::nullopt);
    EXPECT_EQ(r.statusKey(), "reader.status.pencil_eraser_on");
    r.screen.handlePencilAction(1, std::nullopt);
    EXPECT_EQ(r.statusKey(), "reader.status.pencil_eraser_off");
    EXPECT_EQ(r.screen.pencilToolState().activeTool(), PencilTool::pen);

    // Not exactly "ink on, eraser on, no highlighter": switchEraser applies the eraser.
    Reader highlighted({true, true, true});
    highlighted.screen.handlePencilAction(1, std::nullopt);
    EXPECT_EQ(highlighted.screen.pencilToolState().activeTool(), PencilTool::eraser);

    for (int ignored : {0, 6}) r.screen.handlePencilAction(ignored, std::nullopt);
    EXPECT_EQ(actions(), (std::vector<std::string>{"eraser", "eraser", "eraser"}));

    // switchPrevious before any change: from the pen the eraser, from anything else the pen.
    Reader fresh;
    fresh.screen.handlePencilAction(2, std::nullopt);
    EXPECT_EQ(fresh.screen.pencilToolState().activeTool(), PencilTool::eraser);
    Reader off({false, false, false});
    off.screen.handlePencilAction(2, std::nullopt);
    EXPECT_EQ(off.screen.pencilToolState().activeTool(), PencilTool::pen);
    // After a change it goes back to the tool before it.
    off.screen.applyPencilToolAction(PencilTool::highlightPen);
    off.screen.handlePencilAction(2, std::nullopt);
    EXPECT_EQ(off.screen.pencilToolState().activeTool(), PencilTool::pen);
    EXPECT_EQ(off.screen.previousPencilTool(), PencilTool::highlightPen);

    for (int palette : {3, 4, 5, 9}) {
        r.screen.handlePencilAction(palette, platform::Point{10, 20});
        ASSERT_TRUE(r.screen.pencilPalette()) << palette;
        EXPECT_EQ(r.screen.pencilPalette()->location, (platform::Point{10, 20}));
    }
    EXPECT_EQ(actions().back(), "palette");
    EXPECT_EQ(actions().size(), 10u);
}

TEST(ReaderPencilPalette, ANewRequestSurvivesTheDismissalOfTheOneItReplaced) {
    IsolatedAppFolders folders;
    auto queue = std::make_shared<ManualMainQueue>();
    MainQueue::setShared(queue);
    {
        Reader r;
        r.screen.handlePencilAction(5, std::nullopt);
        auto* first = r.screen.pencilPaletteModel();
        ASSERT_NE(first, nullptr);
        first->appeared();
        queue->advance(std::chrono::seconds(3));
        r.screen.handlePencilAction(5, platform::Point{300, 300});
        auto* second = r.screen.pencilPaletteModel();
        ASSERT_NE(second, first);
        second->appeared();
        queue->advance(std::chrono::seconds(2));  // the first palette's 4 s are long past
        ASSERT_TRUE(r.screen.pencilPalette());
        EXPECT_EQ(r.screen.pencilPalette()->location, (platform::Point{300, 300}));
        queue->advance(std::chrono::seconds(2));  // the second palette's own 4 s
        EXPECT_FALSE(r.screen.pencilPalette());
        EXPECT_EQ(r.screen.pencilPaletteModel(), nullptr);

        // The palette's fields, and a choice: applied, stored, and the palette gone.
        r.screen.setReadingModeActive(true);
        r.model.setEraserEnabled(true);
        r.screen.handlePencilAction(5, std::nullopt);
        auto* palette = r.screen.pencilPaletteModel();
        EXPECT_FALSE(palette->showsKind());
        EXPECT_EQ(palette->activeTool(), int(PencilTool::eraser));
        palette->selectColor(int(QuillarPenColor::green));
        EXPECT_EQ(r.model.penColor(), QuillarPenColor::green);
        EXPECT_EQ(Preferences::inkPenColor(), QuillarPenColor::green);
        EXPECT_FALSE(r.screen.pencilPalette());

        r.screen.handlePencilAction(5, std::nullopt);
        r.screen.pencilPaletteModel()->selectTool(int(PencilTool::off));
        EXPECT_FALSE(r.model.inkEnabled());
        EXPECT_FALSE(r.screen.pencilPalette());
        queue->runPending();
    }
    MainQueue::setShared(nullptr);
}

TEST(ReaderPencilPalette, SitsAboveThePencilWithinTheArea) {
    const platform::Rect area(100, 50, 1000, 800);
    struct Case {
        const char* name;
        std::optional<platform::Point> location;
        platform::Point centre;
    };
    const std::vector<Case> cases = {
        {"no location", std::nullopt, {500, 704}},
        {"middle", platform::Point{600, 450}, {500, 328}},
        {"left edge", platform::Point{110, 450}, {238, 328}},
        {"right edge", platform::Point{1095, 450}, {762, 328}},
        {"top", platform::Point{600, 60}, {500, 40}},
        {"bottom", platform::Point{600, 2000}, {500, 760}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReaderScreenModel::pencilPalettePosition({c.location, "t"}, area), c.centre) << c.name;
    // Too narrow for both limits: the far one wins.
    EXPECT_EQ(ReaderScreenModel::pencilPalettePosition({platform::Point{0, 0}, "t"}, platform::Rect(0, 0, 300, 60)),
              (platform::Point{62, 20}));
}

TEST(DualPaneReaderModel, SwitchObserversKeepTheLassoAndEraserApart) {
    DualPaneReaderModel model;
    model.setInkEnabled(true);
    model.setEraserEnabled(true);
    model.setLassoEnabled(true);
    EXPECT_FALSE(model.eraserEnabled());
    model.setEraserEnabled(true);
    EXPECT_FALSE(model.lassoEnabled());
    model.setEraserEnabled(false);
    model.setLassoEnabled(true);
    model.setInkEnabled(false);
    EXPECT_FALSE(model.lassoEnabled());
    model.showStatus("same");
    model.showStatus("same");
    EXPECT_EQ(model.statusLine().revision, 2u);
}

TEST(ReaderPencilInteractionHost, BarrelClicksWithoutAStrokeAreTapAndSqueeze) {
    std::vector<std::string> calls;
    ReaderPencilInteractionHost host(
        [&](int action) { calls.push_back("tap " + std::to_string(action)); },
        [&](int action, std::optional<platform::Point> at) {
            calls.push_back("squeeze " + std::to_string(action) + " " + std::to_string(int(at->x)) + "," +
                            std::to_string(int(at->y)));
        });
    QWindow window;
    host.attach(&window);
    host.attach(&window);
    const QPointingDevice* pen = QPointingDevice::primaryPointingDevice();
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QTabletEvent event(type, pen, QPointF(40, 70), QPointF(40, 70), 0, 0, 0, 0, 0, 0, Qt::NoModifier, button,
                           buttons);
        return QCoreApplication::sendEvent(&window, &event);
    };
    send(QEvent::TabletPress, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::TabletRelease, Qt::MiddleButton, Qt::NoButton);
    send(QEvent::TabletPress, Qt::RightButton, Qt::RightButton);
    send(QEvent::TabletRelease, Qt::RightButton, Qt::NoButton);
    // A barrel press during which the pen draws is no click.
    send(QEvent::TabletPress, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::TabletMove, Qt::NoButton, Qt::MiddleButton | Qt::LeftButton);
    send(QEvent::TabletRelease, Qt::MiddleButton, Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"tap 1", "squeeze 5 40,70"}));
    host.detach();
    send(QEvent::TabletPress, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::TabletRelease, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace quillar::test

// What follows an install on the main queue: the page to show, the page overlays (with dark pages once the
// transition cover has gone, or at 0.7 s), page changes reported from 0.15 s on, and the diagnostics snapshot at 2 s.
#include "Quillar/reader/pdfview/views/PDFKitInkView.h"

#include <chrono>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using namespace std::chrono_literals;

namespace {

void acceptPageIndexWritesSoon(PDFKitInkView::Coordinator& coordinator) {
    coordinator.after(150ms, [](PDFKitInkView::Coordinator& c, PDFPaneItem&) { c.acceptsPageIndexWrites = true; });
}

}  // namespace

void PDFKitInkView::finishInitialInstall(PDFPaneItem* view, const Inputs& inputs,
                                         const std::shared_ptr<Coordinator>& coordinator) {
    if (!view || !coordinator || coordinator->pdfView != view) return;
    Coordinator& c = *coordinator;
    c.goToPage(c.desiredPageIndex, true);
    c.applySoftDarkAppearance();
    if (inputs.darkenPages) {
        c.after(700ms, [](Coordinator& c, PDFPaneItem& pane) {
            if (pane.document() && !pane.overlayProvider()) c.installPageOverlaysIfNeeded();
        });
    } else {
        c.installPageOverlaysIfNeeded();
    }
    c.kickSoftDarkPrewarmer(450ms);
    acceptPageIndexWritesSoon(c);
    c.after(2s, [](Coordinator& c, PDFPaneItem&) { c.logInstallSnapshot(); });
}

void PDFKitInkView::finishReinstall(PDFPaneItem* view, const Inputs& inputs,
                                    const std::shared_ptr<Coordinator>& coordinator) {
    if (!view || !coordinator || coordinator->pdfView != view) return;
    Coordinator& c = *coordinator;
    c.goToPage(inputs.pageIndex, true);
    c.applySoftDarkAppearance();
    // With dark pages the transition cover installs them when it goes.
    if (!inputs.darkenPages) c.installPageOverlaysIfNeeded();
    c.kickSoftDarkPrewarmer(450ms);
    acceptPageIndexWritesSoon(c);
}

}  // namespace quillar

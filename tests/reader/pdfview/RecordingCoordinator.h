#pragma once
// A pane coordinator that records the calls of the features it cannot run yet, by name, in order.
#include <algorithm>
#include <string>
#include <vector>

#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar::test {

class RecordingCoordinator final : public PDFKitInkView::Coordinator {
public:
    std::vector<std::string> calls;
    std::size_t count(const std::string& name) const { return std::size_t(std::count(calls.begin(), calls.end(), name)); }
    bool contains(const std::string& name) const { return count(name) > 0; }

    void applyPDFPageLayout(PDFPaneItem&, PDFPageLayout) override { calls.push_back("applyPDFPageLayout"); }
    void installSpreadPan() override { calls.push_back("installSpreadPan"); }
    void reapplyPageLayout() override { calls.push_back("reapplyPageLayout"); }
    void setSoftDarkEnabled(bool on) override { calls.push_back(on ? "setSoftDarkEnabled true" : "setSoftDarkEnabled false"); }
    void noteDocumentInstalled() override { calls.push_back("noteDocumentInstalled"); }
    void bakeOpeningPage(int page) override { calls.push_back("bakeOpeningPage " + std::to_string(page)); }
    void showTransitionCover() override { calls.push_back("showTransitionCover"); }
    void hideTransitionCover(bool) override { calls.push_back("hideTransitionCover"); }
    void forgetPageOverlays() override { calls.push_back("forgetPageOverlays"); }
    void installPageOverlaysIfNeeded() override { calls.push_back("installPageOverlaysIfNeeded"); }
    void scheduleOverlayInstall() override { calls.push_back("scheduleOverlayInstall"); }
    void uninstallPageOverlays() override { calls.push_back("uninstallPageOverlays"); }
    void refreshIdleCanvasDrawings() override { calls.push_back("refreshIdleCanvasDrawings"); }
    void bindInkSink() override { calls.push_back("bindInkSink"); }
    void applyCachedInkDrawings() override { calls.push_back("applyCachedInkDrawings"); }
    void observePDFView() override { calls.push_back("observePDFView"); }
    void goToPage(int page, bool) override { calls.push_back("goToPage " + std::to_string(page)); }
    void installPageTap() override { calls.push_back("installPageTap"); }
    void installPageGestures() override { calls.push_back("installPageGestures"); }
    void scheduleAnnotationRender(const std::string& identity, Duration) override {
        calls.push_back("scheduleAnnotationRender " + identity);
    }
    void requestAnnotationRender() override { calls.push_back("requestAnnotationRender"); }
    void reportSelectionPresence(bool present) override {
        calls.push_back(present ? "reportSelectionPresence true" : "reportSelectionPresence false");
    }
    void captureSelectionAsAnnotation() override { calls.push_back("captureSelectionAsAnnotation"); }
    void sendSelectionToTheme(ThemeSendSurface surface) override {
        calls.push_back(surface == ThemeSendSurface::toolbar        ? "sendSelectionToTheme toolbar"
                        : surface == ThemeSendSurface::pdfSelection ? "sendSelectionToTheme pdfSelection"
                                                                    : "sendSelectionToTheme");
    }
    void revealThemeTarget(const NoteSource::Target& target) override {
        calls.push_back("revealThemeTarget " + std::to_string(target.page));
    }
    void showInkSearchHit(const std::string& query, int page) override {
        calls.push_back("showInkSearchHit " + query + " " + std::to_string(page));
    }
    void showOCRSearchHit(const std::vector<AnnotationPosition>& rects) override {
        calls.push_back("showOCRSearchHit " + std::to_string(rects.size()));
    }
    void focusSearchHit(const PDFTextHit& hit, const std::string& query) override {
        calls.push_back("focusSearchHit " + query + " " + std::to_string(hit.pageIndex));
    }
    void clearInkSearchHighlight() override { calls.push_back("clearInkSearchHighlight"); }
    void clearOCRSearchHits() override { calls.push_back("clearOCRSearchHits"); }
    void removeStickyOverlays() override { calls.push_back("removeStickyOverlays"); }
};

}  // namespace quillar::test

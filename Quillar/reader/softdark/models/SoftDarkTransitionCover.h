#pragma once
// A plain dark sheet over a PDF pane while its first dark page is being drawn: shown when a document is installed or
// the pane's size changes with dark pages, and faded out once a page of the pane's own document has been drawn dark
// ("SoftDarkPDF.didBlit"). A minimum time on show keeps it from flickering and a timeout removes it in any case.
//
// States: hidden (no cover); shown and waiting for the first dark paint; shown and settling (the removal is
// scheduled; further paints change nothing). A show while shown restarts the timeout and, unless opening, the minimum
// time. Opening a document: at least openingMinimumDuration on show and openingSettleDelay past the first paint;
// otherwise minimumDuration and settleDelay; never longer than timeout after the last show. The first paint and the
// removal are the last two steps of the reader's open trace. Main thread only; delays on MainQueue, times from Clock.
#include <QPointer>
#include <functional>
#include <memory>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/reader/softdark/views/SoftDarkCoverItem.h"

namespace quillar {

class PDFPaneItem;
class SoftDarkPDFDocument;

class SoftDarkTransitionCover : public std::enable_shared_from_this<SoftDarkTransitionCover> {
public:
    static constexpr const char* firstPaintStep = "first dark page painted";
    static constexpr const char* removedStep = "cover removed — page visible";

    SoftDarkTransitionCover() = default;
    ~SoftDarkTransitionCover();
    SoftDarkTransitionCover(const SoftDarkTransitionCover&) = delete;
    SoftDarkTransitionCover& operator=(const SoftDarkTransitionCover&) = delete;

    double minimumDuration = 0.05;
    double openingMinimumDuration = 0.32;
    double timeout = 1.2;
    double settleDelay = 0.12;
    double openingSettleDelay = 0.02;
    double fadeDuration = 0.18;
    // Called once after the next removal (on the next main-queue turn; at once when nothing was shown).
    std::function<void()> onDidHide;
    // The covered pane; its soft-dark document is the one whose paints count.
    QPointer<PDFPaneItem> pdfView;
    // The opening timings apply from the install's show until the next removal.
    bool useOpeningSettle = false;

    void show();
    void hide(bool animated);
    void armTimeout();
    void didBlit(const Notification& notification);
    void pageDidRender();

    bool isShown() const { return coverView_ != nullptr; }
    SoftDarkCoverItem* coverView() const { return coverView_.data(); }
    double shownAt() const { return shownAt_; }
    bool didSeeRender() const { return didSeeRender_; }

private:
    std::shared_ptr<SoftDarkPDFDocument> shownDocument() const;

    QPointer<SoftDarkCoverItem> coverView_;
    std::shared_ptr<ObservationToken> observer_;
    std::shared_ptr<ScheduledWork> timeoutWork_;
    double shownAt_ = 0;
    bool didSeeRender_ = false;
};

}  // namespace quillar

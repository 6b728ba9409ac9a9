#pragma once
// Which progress card the library lays over its content, and how the upload card shows its progress.
#include "Quillar/library/transfers/PDFTransferFailure.h"

namespace quillar {

enum class LibraryProgressCard { none, upload, bulk };

struct LibraryProgressOverlayChoice {
    // The upload card while a PDF uploads, else the bulk card while bulk work runs, else none.
    static LibraryProgressCard card(bool isUploadingPDF, bool isBulkWorking) {
        if (isUploadingPDF) return LibraryProgressCard::upload;
        if (isBulkWorking) return LibraryProgressCard::bulk;
        return LibraryProgressCard::none;
    }
    // The bar and percentage show only while the bytes go up.
    static bool showsUploadProgress(PDFUploadPhase phase) { return phase == PDFUploadPhase::uploading; }
    // While the server processes the file, or once (nearly) all of it is up, progress is indeterminate. The
    // fraction comes cut down to whole hundredths, so the last step before the end already counts as up: waiting
    // for exactly 1 would keep the bar still at 99 % while the server finishes.
    static bool uploadBarIsIndeterminate(PDFUploadPhase phase, double uploadFraction) {
        constexpr double lastStepBeforeTheEnd = 0.99;
        return phase == PDFUploadPhase::processing || uploadFraction >= lastStepBeforeTheEnd;
    }
};

}  // namespace quillar

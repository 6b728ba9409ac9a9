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
    // While the server processes the file, or once (nearly) all of it is up, progress is indeterminate.
    static bool uploadBarIsIndeterminate(PDFUploadPhase phase, double uploadFraction) {
        return phase == PDFUploadPhase::processing || uploadFraction >= 0.999;
    }
};

}  // namespace quillar

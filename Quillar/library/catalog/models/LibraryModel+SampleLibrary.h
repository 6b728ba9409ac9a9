#pragma once
// The sample library in the library model: the welcome paper, the demo papers and the four sample collections,
// shown while the user has no library of their own, with the demo PDFs drawn in the background. Main thread.
#include <optional>

#include <qcoro/qcorotask.h>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

class LibraryModel;

struct LibrarySampleLibrary {
    // Fills the model with the sample library when it holds nothing but sample documents (never over a real
    // catalogue or a synthetic fixture), and starts drawing the demo PDFs after any drawing already under way.
    static void showSampleLibraryIfNeeded(LibraryModel& model);
    // The first demo paper with its PDF present in the file store, once any drawing in flight has ended; none when
    // there is no demo paper. A PDF that had to be drawn again raises the model's local-cache epoch.
    static QCoro::Task<std::optional<RemoteDocument>> prepareSamplePaper(LibraryModel& model);
};

}  // namespace quillar

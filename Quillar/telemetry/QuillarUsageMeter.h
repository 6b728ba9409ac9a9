#pragma once
// Counts frequent interface actions in memory instead of sending one signal per action. Used on the main thread
// only; nothing is persisted, so counts not yet sent are lost when the process ends.
#include <memory>

namespace quillar {

class QuillarUsageMeter {
public:
    // The one meter of the process, made on first use.
    static QuillarUsageMeter& shared();
    static void setSharedForTesting(std::shared_ptr<QuillarUsageMeter> meter);

    // Ink strokes committed on PDF pages and in reading mode since the counts were last sent.
    int pdfStrokes() const { return pdfStrokes_; }
    int readingStrokes() const { return readingStrokes_; }
    void countPdfStroke() { ++pdfStrokes_; }
    void countReadingStroke() { ++readingStrokes_; }

private:
    int pdfStrokes_ = 0;
    int readingStrokes_ = 0;
};

}  // namespace quillar

#pragma once
// The library screen's two batch covers: how it sets up the figure and section batch sheets, and what it reports
// when a batch finishes (the export signal with bucketed counts, and the first-export milestone).
#include <optional>
#include <string>
#include <vector>

#include "Quillar/telemetry/AnalyticsService.h"

namespace quillar {

class LibraryBatchReport {
public:
    enum class Kind { figures, sections };
    // Which papers a batch ran over.
    enum class Scope { all, selected, collection };

    // One paper of a finished batch: none when it yielded no result, else the number of items its result counts
    // (written figures and tables for the figure batch, compared sections for the section batch).
    using Row = std::optional<int>;
    struct Outcome {
        std::vector<Row> rows;
        bool cancelled = false;
    };

    // What the screen sets on the batch sheet; the sheet's own scope, progress and share steps are the sheet's.
    struct SheetSettings {
        std::string titleKey;
        std::string busyKey;  // formatted with completed and total, as decimal texts
        bool canStart = true;
        bool sharesWhenDone = true;
    };
    static SheetSettings sheetSettings(Kind kind);
    static std::string busyText(Kind kind, int completed, int total);

    // The parameters of "Export.completed", before the shared dimensions: counts of the rows as handed over,
    // whether or not the batch was cancelled.
    static AnalyticsParameters batchExportParameters(Kind kind, const Outcome& outcome, Scope scope);
    // Sends the signal while analytics runs and sharing is allowed, then records the first export either way.
    static void finished(Kind kind, const Outcome& outcome, Scope scope);
};

}  // namespace quillar

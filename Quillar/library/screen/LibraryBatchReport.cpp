#include "Quillar/library/screen/LibraryBatchReport.h"

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/telemetry/QuillarMilestones.h"

namespace quillar {

LibraryBatchReport::SheetSettings LibraryBatchReport::sheetSettings(Kind kind) {
    if (kind == Kind::figures) return {"extract.figures.index.title", "extract.batch.figures.busy"};
    return {"extract.sections.index.title", "extract.batch.sections.busy"};
}

std::string LibraryBatchReport::busyText(Kind kind, int completed, int total) {
    return L10nCatalog::formattedText(sheetSettings(kind).busyKey,
                                      {std::to_string(completed), std::to_string(total)});
}

AnalyticsParameters LibraryBatchReport::batchExportParameters(Kind kind, const Outcome& outcome, Scope scope) {
    std::int64_t papers = 0;
    std::int64_t items = 0;
    for (const auto& row : outcome.rows) {
        if (!row) continue;
        papers += 1;
        items += *row;
    }
    return {{"kind", kind == Kind::figures ? "figures" : "sections"},
            {"scope", scope == Scope::all ? "library" : "batch"},
            {"papers", QuillarAnalytics::countBucket(papers)},
            {"items", QuillarAnalytics::countBucket(items)},
            {"empty", items == 0 ? "1" : "0"},
            {"copied", "0"}};
}

void LibraryBatchReport::finished(Kind kind, const Outcome& outcome, Scope scope) {
    QuillarAnalytics::trackSignal("Export.completed", batchExportParameters(kind, outcome, scope));
    QuillarMilestones::shared().record(QuillarMilestones::Step::firstExport);
}

}  // namespace quillar

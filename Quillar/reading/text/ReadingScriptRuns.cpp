#include "Quillar/reading/text/ReadingScriptRuns.h"

#include <algorithm>
#include <limits>

#include "Quillar/reading/text/ReadingInlineMarkup.h"

namespace quillar::ReadingScriptRuns {
namespace {

// The run's end, saturated so that a corrupt length cannot overflow.
std::int64_t runEnd(const DocumentScriptRun& run) {
    std::int64_t end = 0;
    if (__builtin_add_overflow(run.blockTextOffset, run.utf16Length, &end))
        return run.utf16Length > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    return end;
}

}  // namespace

void apply(const std::vector<DocumentScriptRun>& runs, ReadingAttributedText& text, std::u16string_view plain,
           const ReadingAttributedText::Font& baseFont) {
    if (runs.empty()) return;
    ReadingAttributedText::Font small = baseFont;
    small.pointSize = baseFont.pointSize * 0.7;
    const auto plainClusters = graphemeRanges(plain);
    const auto n = std::int64_t(plainClusters.size());
    // Character positions are counted in the attributed text itself, which holds the plain text's characters.
    const auto clusters = graphemeRanges(text.text());
    const auto available = std::int64_t(clusters.size());
    for (const auto& run : runs) {
        const std::int64_t lo =
            std::max<std::int64_t>(0, std::min(n, ReadingInlineMarkup::characterOffset(run.blockTextOffset, plainClusters)));
        const std::int64_t hi =
            std::min({n, available,
                      ReadingInlineMarkup::characterOffset(runEnd(run), plainClusters)});
        if (lo >= hi) continue;
        const std::size_t from = clusters[std::size_t(lo)].location;
        const TextRange range{from, clusters[std::size_t(hi - 1)].end() - from};
        text.setFont(range, small);
        const double factor = run.kind == DocumentScriptRun::Kind::superscript ? 0.28 : -0.07;
        text.setBaselineOffset(range, baseFont.pointSize * factor);
    }
}

}  // namespace quillar::ReadingScriptRuns

#include "Quillar/reader/pdfview/find/PDFTextHit.h"

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

// No-break spaces, line feeds and tabs as spaces, runs of spaces as one, the ends trimmed.
std::u16string collapsed(std::u16string_view text) {
    std::u16string out;
    for (char16_t unit : text) {
        const bool space = unit == u' ' || unit == u'\u00A0' || unit == u'\n' || unit == u'\r' || unit == u'\t';
        if (space) {
            if (!out.empty() && out.back() != u' ') out.push_back(u' ');
        } else {
            out.push_back(unit);
        }
    }
    return trimmingWhitespaceAndNewlines(out);
}

}  // namespace

std::optional<platform::PDFSelection> PDFTextHit::makeSelection(const platform::PDFDocument& document,
                                                                const PDFTextHit& hit) {
    if (hit.lineRects.empty() || hit.pageIndex < 0 || std::size_t(hit.pageIndex) >= document.pageCount())
        return std::nullopt;
    std::optional<platform::PDFSelection> joined;
    try {
        const platform::PDFPage page = document.page(std::size_t(hit.pageIndex));
        for (const Rect& line : hit.lineRects) {
            const Rect r = line.standardized();
            if (!(r.width() > 0) || !(r.height() > 0)) continue;
            auto part = page.selection(Point{r.minX() + 0.5, r.midY()}, Point{r.maxX() - 0.5, r.midY()});
            if (!part) continue;
            if (joined) joined->add(*part);
            else joined = std::move(part);
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!joined) return std::nullopt;
    if (lowercased(collapsed(joined->string())) != lowercased(collapsed(utf16(hit.matchedText)))) return std::nullopt;
    return joined;
}

}  // namespace quillar

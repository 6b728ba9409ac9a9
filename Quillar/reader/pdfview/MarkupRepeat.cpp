#include "Quillar/reader/pdfview/MarkupRepeat.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

namespace {

double totalWidth(const std::vector<MarkupRepeat::Line>& lines) {
    double sum = 0;
    for (const auto& line : lines) sum += line.xUpper - line.xLower;
    return sum;
}

}  // namespace

std::vector<MarkupRepeat::Mark> MarkupRepeat::marks(AnnotationKind kind, const std::vector<TextAnnotation>& annotations,
                                                    const std::set<std::string>& excluded) {
    std::vector<Mark> result;
    for (const auto& a : annotations) {
        if (a.kind != kind || !a.isLive() || excluded.contains(a.id)) continue;
        if (a.kind == AnnotationKind::highlight && a.positions.size() == 1) {
            const auto& p = a.positions.front();
            if (!trimmedNonEmpty(a.text) || !(std::abs(p.topLeft.y - p.bottomRight.y) < 40)) continue;
        }
        result.push_back(Mark{a.id, a.color, a.positions});
    }
    return result;
}

std::vector<MarkupRepeat::Line> MarkupRepeat::lines(const std::vector<AnnotationPosition>& positions) {
    std::vector<Line> result;
    result.reserve(positions.size());
    for (const auto& p : positions) {
        // A position with a non-finite corner spans no range; it takes no part rather than poisoning the sums.
        if (!std::isfinite(p.topLeft.x) || !std::isfinite(p.topLeft.y) || !std::isfinite(p.bottomRight.x) ||
            !std::isfinite(p.bottomRight.y))
            continue;
        result.push_back(Line{p.page, std::min(p.topLeft.x, p.bottomRight.x), std::max(p.topLeft.x, p.bottomRight.x),
                              std::min(p.topLeft.y, p.bottomRight.y), std::max(p.topLeft.y, p.bottomRight.y)});
    }
    return result;
}

double MarkupRepeat::coveredLength(const std::vector<Line>& a, const std::vector<Line>& b) {
    double total = 0;
    std::vector<std::pair<double, double>> spans;
    for (const auto& la : a) {
        spans.clear();
        for (const auto& lb : b) {
            if (lb.page != la.page) continue;
            const double overlap = std::min(la.yUpper, lb.yUpper) - std::max(la.yLower, lb.yLower);
            const double smaller = std::min(la.yUpper - la.yLower, lb.yUpper - lb.yLower);
            if (!(overlap > 0 && overlap >= 0.5 * smaller)) continue;
            const double lower = std::max(la.xLower, lb.xLower), upper = std::min(la.xUpper, lb.xUpper);
            if (lower < upper) spans.emplace_back(lower, upper);
        }
        std::sort(spans.begin(), spans.end());
        double end = -INFINITY;
        for (const auto& [lower, upper] : spans) {
            if (upper <= end) continue;
            total += upper - std::max(lower, end);
            end = upper;
        }
    }
    return total;
}

MarkupRepeat::Decision MarkupRepeat::decide(const std::vector<AnnotationPosition>& capturePositions,
                                            const TextAnnotationRGBColor& color, const std::vector<Mark>& marks) {
    const auto capture = lines(capturePositions);
    const double captureWidth = totalWidth(capture);
    if (capture.empty() || !(captureWidth > 0)) return Decision::newMark();

    std::vector<const Mark*> touching;
    std::vector<Line> markLines;
    for (const auto& mark : marks) {
        const auto ml = lines(mark.positions);
        if (coveredLength(ml, capture) > 1.5) {
            touching.push_back(&mark);
            markLines.insert(markLines.end(), ml.begin(), ml.end());
        }
    }
    if (touching.empty()) return Decision::newMark();
    const double markWidth = totalWidth(markLines);
    if (coveredLength(capture, markLines) / captureWidth < 0.9) return Decision::newMark();

    std::vector<std::string> differing, all;
    for (const Mark* mark : touching) {
        all.push_back(mark->id);
        if (mark->color != color) differing.push_back(mark->id);
    }
    if (markWidth > 0 && coveredLength(markLines, capture) / markWidth >= 0.9) {
        return differing.empty() ? Decision::remove(std::move(all)) : Decision::recolor(std::move(differing));
    }
    return differing.empty() ? Decision::alreadyMarked() : Decision::newMark();
}

}  // namespace quillar

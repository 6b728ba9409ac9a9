#include "Quillar/reader/pdfview/taps/AnnotationHitTest.h"

#include <cmath>

#include "Quillar/foundation/interface/RotatedBounds.h"

namespace quillar {

int positionPageIndex(const AnnotationPosition& position) {
    return position.page <= 0 ? 0 : static_cast<int>(position.page - 1);
}

std::optional<std::string> annotationHit(const std::vector<TextAnnotation>& annotations, int pageIndex,
                                         const Point& pagePoint, const std::set<std::string>& pendingDeletion) {
    std::optional<std::string> winner;
    double winnerArea = 0;
    for (const TextAnnotation& annotation : annotations) {
        if (annotation.kind == AnnotationKind::stickyNote || !annotation.isLive() ||
            pendingDeletion.count(annotation.id))
            continue;
        for (const AnnotationPosition& position : annotation.positions) {
            if (positionPageIndex(position) != pageIndex) continue;
            const Rect rect = position.rect();
            bool hit = false;
            if (annotation.kind == AnnotationKind::freeText) {
                const Rect box = rect.standardized();
                Point point = pagePoint;
                const Affine transform = rotatedBoundsTransform(box, annotation.rotation.value_or(0));
                if (std::fabs(transform.determinant()) > 1e-9) point = transform.inverted().apply(pagePoint);
                hit = box.insetBy(-6, -6).contains(point);
            } else {
                hit = rect.insetBy(-3, -6).contains(pagePoint);
            }
            if (!hit) continue;
            const double area = rect.width() > 0 && rect.height() > 0 ? rect.width() * rect.height() : 0;
            if (!winner || area < winnerArea) {
                winner = annotation.id;
                winnerArea = area;
            }
        }
    }
    return winner;
}

bool isLinkOrWidgetAt(const std::vector<Rect>& linkRects, const std::vector<Rect>& widgetRects,
                      const Point& pagePoint) {
    for (const auto* rects : {&linkRects, &widgetRects})
        for (const Rect& rect : *rects)
            if (!rect.isNull() && rect.standardized().contains(pagePoint)) return true;
    return false;
}

bool selectionRectsContain(const std::vector<Rect>& rects, const Point& viewPoint) {
    for (const Rect& rect : rects)
        if (!rect.isEmpty() && rect.insetBy(-22, -22).contains(viewPoint)) return true;
    return false;
}

}  // namespace quillar

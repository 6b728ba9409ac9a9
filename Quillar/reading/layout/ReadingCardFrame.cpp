#include "Quillar/reading/layout/ReadingCardFrame.h"

namespace quillar {

namespace {
ReadingCardFrame::Functions& slot() {
    static ReadingCardFrame::Functions functions;
    return functions;
}
}  // namespace

void ReadingCardFrame::install(Functions functions) { slot() = std::move(functions); }

std::optional<ReadingCardFrame::Frame> ReadingCardFrame::layout(const ReadingInkBasis& basis, double width,
                                                               double scale) {
    if (!slot().layout) return std::nullopt;
    return slot().layout(basis, width, scale);
}

std::optional<ReadingCardFrame::FigureRow> ReadingCardFrame::figureRow(const Frame& frame,
                                                                       const std::optional<Rect>& pageBox,
                                                                       double width) {
    if (!slot().figureRow) return std::nullopt;
    return slot().figureRow(frame, pageBox, width);
}

}  // namespace quillar

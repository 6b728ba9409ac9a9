#include "Quillar/reading/layout/ReadingCardFrame.h"

namespace quillar {

namespace {
ReadingCardFrame::Functions& slot() {
    static ReadingCardFrame::Functions functions;
    return functions;
}
}  // namespace

bool ReadingCardFrame::CardMap::isIdentity() const {
    if (const auto* equation = std::get_if<EquationMap>(&map)) return equation->stored == equation->shown;
    const auto& figure = std::get<FigureMap>(map);
    if (!(figure.stored == figure.shown)) return false;
    if (!figure.zones) return true;
    return figure.zones->storedPictureBottom == figure.zones->shownPictureBottom &&
           figure.zones->storedCaptionTop == figure.zones->shownCaptionTop;
}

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

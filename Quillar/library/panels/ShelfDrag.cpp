#include "Quillar/library/panels/ShelfDrag.h"

#include <algorithm>
#include <cmath>

namespace quillar {

double ShelfDrag::scaled(double points, double layoutScale) { return std::round(points * layoutScale); }

ShelfDrag::Haptic ShelfDrag::begin(const std::string& fileId, int index) {
    if (dragFileId_ == fileId) return Haptic::none;
    dragFileId_ = fileId;
    dragStartIndex_ = previewIndex_ = lastHapticIndex_ = index;
    translation_ = 0;
    return Haptic::mediumImpact;
}

ShelfDrag::Haptic ShelfDrag::update(double translation, int count) {
    if (!dragFileId_) return Haptic::none;
    translation_ = translation;
    const double c = translation_ / pitch_ + double(dragStartIndex_ - previewIndex_);
    int candidate = previewIndex_;
    if (c > 0.6) candidate = previewIndex_ + 1;
    else if (c < -0.6) candidate = previewIndex_ - 1;
    candidate = std::clamp(candidate, 0, std::max(count - 1, 0));
    if (candidate == previewIndex_) return Haptic::none;
    previewIndex_ = candidate;
    if (candidate == lastHapticIndex_) return Haptic::none;
    lastHapticIndex_ = candidate;
    return Haptic::selectionChanged;
}

double ShelfDrag::offset(int j) const {
    if (!dragFileId_) return 0;
    if (j == dragStartIndex_) return translation_;
    if (dragStartIndex_ < previewIndex_ && j > dragStartIndex_ && j <= previewIndex_) return -pitch_;
    if (previewIndex_ < dragStartIndex_ && j >= previewIndex_ && j < dragStartIndex_) return pitch_;
    return 0;
}

std::optional<ShelfDrag::Drop> ShelfDrag::end() {
    std::optional<Drop> drop;
    if (dragFileId_) drop = Drop{*dragFileId_, previewIndex_};
    dragFileId_.reset();
    translation_ = 0;
    dragStartIndex_ = previewIndex_ = lastHapticIndex_ = 0;
    return drop;
}

}  // namespace quillar

#pragma once
// Reordering the shelf's cards by dragging: which place the dragged card would take if dropped now, how far each
// card moves aside, which haptic to play, and the move to make at the drop. The preview moves one place at a time
// and only past 0.6 of a pitch (card width plus spacing) beyond the current preview, so a finger resting near a
// boundary does not make it flicker.
#include <optional>
#include <string>

namespace quillar {

class ShelfDrag {
public:
    enum class Haptic { none, mediumImpact, selectionChanged };
    struct Drop {
        std::string fileId;
        int index = 0;
    };

    // Shelf lengths are scaled by the window's layout scale and rounded to whole points.
    static double scaled(double points, double layoutScale);
    static double pitch(double layoutScale) { return scaled(108, layoutScale) + scaled(12, layoutScale); }

    explicit ShelfDrag(double layoutScale = 1) : pitch_(pitch(layoutScale)) {}
    void setLayoutScale(double layoutScale) { pitch_ = pitch(layoutScale); }

    // The long press completed on the card of fileId at index; a second call for the same card changes nothing.
    Haptic begin(const std::string& fileId, int index);
    // The drag moved to `translation` (horizontal, points); `count` is the number of cards.
    Haptic update(double translation, int count);
    // How far the card at index j moves while a card is dragged (0 without one).
    double offset(int j) const;
    // The gesture ended: the move to make (the dragged paper to the preview index), and the state is reset.
    std::optional<Drop> end();

    bool isDragging() const { return dragFileId_.has_value(); }
    const std::optional<std::string>& dragFileId() const { return dragFileId_; }
    int dragStartIndex() const { return dragStartIndex_; }
    int previewIndex() const { return previewIndex_; }
    double translation() const { return translation_; }

private:
    double pitch_;
    std::optional<std::string> dragFileId_;
    int dragStartIndex_ = 0;
    double translation_ = 0;
    int previewIndex_ = 0;
    int lastHapticIndex_ = 0;
};

}  // namespace quillar

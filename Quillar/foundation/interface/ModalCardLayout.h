#pragma once
// The one number that scales the interface with the window, and the geometry of the modal card that secondary
// screens float in over a dimmed backdrop (filling the window when it is narrow).
#include "Platform/geometry/Rect.h"

namespace quillar {

// Between 0.88 and 1.22 from the window's shorter side (820 points give 1); 1 for a size without a usable side.
double layoutScale(platform::Size size);

struct SafeAreaInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
};

struct ModalCardLayout {
    double scale = 1;
    bool compact = false;  // below 500 points wide: the card is the whole window
    double cardWidth = 0;
    double cardHeight = 0;
    double outerTop = 0;  // space between the window's edges and the card
    double outerBottom = 0;
    double outerHorizontal = 0;
    double innerTop = 0;  // padding inside the card (the safe area, when the card fills the window)
    double innerBottom = 0;
    double cornerRadius = 0;
    double shadowOpacity = 0;

    static constexpr double shadowRadius = 48;
    static constexpr double shadowOffsetY = 12;

    static ModalCardLayout forContainer(platform::Size size, SafeAreaInsets insets = {});
};

// How dark the backdrop behind a card is.
double modalCardBackdropOpacity(bool isDark);

// A tracked scale moves only for changes above this, so a window resize does not re-lay every view for nothing.
inline constexpr double layoutScaleChangeThreshold = 0.001;

}  // namespace quillar

#pragma once
// How the pages of a pane are arranged: one page or two side by side (a spread), scrolled through continuously or
// shown one spread at a time.

namespace quillar {

enum class PDFDisplayMode { singlePage, singlePageContinuous, twoUp, twoUpContinuous };

inline bool isContinuous(PDFDisplayMode mode) {
    return mode == PDFDisplayMode::singlePageContinuous || mode == PDFDisplayMode::twoUpContinuous;
}

inline int pagesPerSpread(PDFDisplayMode mode) {
    return mode == PDFDisplayMode::twoUp || mode == PDFDisplayMode::twoUpContinuous ? 2 : 1;
}

}  // namespace quillar

#pragma once
// A typesetter stand-in for reading text: every UTF-16 unit advances by the same amount, lines break after as many
// units as fit (at least one), and every line has the same height. Enough to check logic that only needs line
// geometry without loading fonts.
#include <algorithm>
#include <cmath>

#include "Quillar/reading/text/ReadingTextMeasuring.h"

namespace quillar {

class FakeReadingTextMeasuring : public ReadingTextMeasuring {
public:
    double advance = 10;
    double lineHeight = 20;
    double capHeightRatio = 0.7;

    Laidout layout(const ReadingAttributedText& text, double width) override {
        Laidout result;
        const std::size_t n = text.length();
        if (n == 0 || !(width > 0)) return result;
        const auto perLine = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(width / advance)));
        for (std::size_t start = 0; start < n; start += perLine) {
            const std::size_t length = std::min(perLine, n - start);
            ReadingTextLayout::Line line;
            line.range = {start, length};
            const double top = static_cast<double>(result.lines.size()) * lineHeight;
            line.frame = Rect(0, top, static_cast<double>(length) * advance, lineHeight);
            for (std::size_t i = 0; i <= length; ++i) line.charX.push_back(static_cast<double>(i) * advance);
            result.lines.push_back(std::move(line));
        }
        result.height = static_cast<double>(result.lines.size()) * lineHeight;
        return result;
    }

    TypesetLine typesetLine(const ReadingAttributedText& text) override {
        TypesetLine result;
        for (std::size_t i = 0; i <= text.length(); ++i) result.offsets.push_back(static_cast<double>(i) * advance);
        result.width = static_cast<double>(text.length()) * advance;
        return result;
    }

    FontMetrics fontMetrics(const ReadingAttributedText::Font& font) override {
        return {font.pointSize, font.pointSize * capHeightRatio};
    }
};

}  // namespace quillar

#include "Quillar/reading/text/ReadingTextStyle.h"

#include <cmath>

namespace quillar {

ReadingAttributedText::Font ReadingTextStyle::font() const {
    if (design == Design::monospaced) {
        ReadingAttributedText::Font monospaced;
        monospaced.pointSize = fontSize;
        monospaced.weight = weight;
        monospaced.design = ReadingAttributedText::Font::Design::monospaced;
        return monospaced;
    }
    return ReadingTypeface::font(family, fontSize, weight);
}

std::optional<ReadingTextStyle> ReadingTextStyle::forBlockKind(ReadingBlockKind kind, double textScale,
                                                              double lineSpacingMultiplier) {
    // std::round rounds halves away from zero, as the sizes are meant to.
    const double a = textScale;
    const double m = lineSpacingMultiplier;
    ReadingTextStyle style;
    switch (kind.caseValue()) {
        case ReadingBlockKind::Case::heading:
            if (kind.level() == 0) {
                style.fontSize = std::round(24 * a);
                style.weight = boldWeight;
                style.topInset = 38;
                style.bottomInset = 16;
                style.rule = Rule{1, 22};
            } else {
                style.fontSize = std::round((kind.level() == 1 ? 21 : 19) * a);
                style.weight = semiboldWeight;
                style.topInset = 28;
                style.bottomInset = 10;
            }
            return style;
        case ReadingBlockKind::Case::paragraph:
            style.fontSize = std::round(18 * a);
            style.lineSpacing = std::round(a * m * 11);
            return style;
        case ReadingBlockKind::Case::reference:
            style.fontSize = std::round(15 * a);
            style.lineSpacing = std::round(a * m * 3);
            style.leadingInset = 12;
            style.isSecondary = true;
            return style;
        case ReadingBlockKind::Case::translation:
            style.fontSize = std::round(18 * a);
            style.lineSpacing = std::round(a * m * 11);
            style.leadingInset = 12;
            return style;
        case ReadingBlockKind::Case::displayEquation:
        case ReadingBlockKind::Case::figure:
        case ReadingBlockKind::Case::table:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace quillar

namespace {
void combine(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }
// −0 and +0 compare equal, so they must hash alike.
std::size_t hashReal(double value) { return std::hash<double>{}(value == 0 ? 0.0 : value); }
}  // namespace

std::size_t std::hash<quillar::ReadingTextStyle>::operator()(const quillar::ReadingTextStyle& style) const noexcept {
    std::size_t seed = 0;
    combine(seed, hashReal(style.fontSize));
    combine(seed, hashReal(style.weight));
    combine(seed, static_cast<std::size_t>(style.design));
    combine(seed, static_cast<std::size_t>(style.family));
    combine(seed, hashReal(style.lineSpacing));
    combine(seed, style.isSecondary);
    combine(seed, std::hash<std::int64_t>{}(style.trailingNoteLength));
    combine(seed, static_cast<std::size_t>(style.alignment));
    combine(seed, hashReal(style.leadingInset));
    combine(seed, hashReal(style.topInset));
    combine(seed, hashReal(style.bottomInset));
    combine(seed, style.rule.has_value());
    if (style.rule) {
        combine(seed, hashReal(style.rule->thickness));
        combine(seed, hashReal(style.rule->spacingBelow));
    }
    return seed;
}

#pragma once
// Styled text laid out into a width (pango): paragraphs of runs with their fonts and colours, alignment, first-line
// and hanging indents, an exact line height or extra spacing, and space around paragraphs. A layout measures its
// height, says how many lines fit in a height from a given line on, and draws any range of its lines, so that text
// can flow from one column into the next.
#include <compare>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/graphics/GraphicsContext.h"

namespace quillar::platform {

enum class FontWeight { regular, semibold, bold };
enum class TextAlignment { left, center, right, justified };

struct TextStyle {
    std::string family = "sans";
    double size = 12;
    FontWeight weight = FontWeight::regular;
    bool italic = false;
    RGBAColor color{};
};

struct TextRun {
    std::string text;
    TextStyle style;
};

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::left;
    double firstLineIndent = 0;      // the first line starts this far in
    double headIndent = 0;           // every line but the first starts this far in (a hanging indent)
    std::optional<double> lineHeight;  // every line exactly this high; else the font's height plus lineSpacing
    double lineSpacing = 0;
    double spaceBefore = 0;
    double spaceAfter = 0;
};

struct TextParagraph {
    std::vector<TextRun> runs;
    ParagraphStyle style;
};

class TextLayout {
public:
    // A line of the layout: its paragraph and its line within that paragraph.
    struct Position {
        std::size_t paragraph = 0;
        std::size_t line = 0;
        auto operator<=>(const Position&) const = default;
    };

    TextLayout(std::vector<TextParagraph> paragraphs, double width);
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    std::size_t paragraphCount() const;
    std::size_t lineCount(std::size_t paragraph) const;
    // The position after the last line.
    Position end() const { return Position{paragraphCount(), 0}; }
    // The height of all lines with the space around the paragraphs.
    double measuredHeight() const;
    // The position after the lines from `from` on whose bottoms lie within `height`.
    Position fit(Position from, double height) const;
    // Draws the lines from `from` up to `to` with the first line's top at y; answers the height used.
    double draw(GraphicsContext& context, double x, double y, Position from, Position to) const;
    double draw(GraphicsContext& context, double x, double y) const { return draw(context, x, y, {}, end()); }

    // One line of runs in a box from x of the given width, aligned in it, on the baseline, clipped to the box (no
    // wrapping). Answers the font's ascender.
    static double drawSingleLine(GraphicsContext& context, const std::vector<TextRun>& runs, double x, double width,
                                 double baseline, TextAlignment alignment);
    // The family when the system has it, else the fallback.
    static std::string availableFamily(const std::string& wanted, const std::string& fallback);

private:
    struct Laid;
    std::vector<std::unique_ptr<Laid>> paragraphs_;
    double width_;
};

}  // namespace quillar::platform

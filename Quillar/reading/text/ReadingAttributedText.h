#pragma once
// The attributed text every reading surface builds: a UTF-16 text with attribute runs over UTF-16 ranges. It holds
// descriptions only (a font is a family, size, weight and design; a colour is a role or an RGBA value) so that the
// reading model stays free of any toolkit; the drawing adapter resolves them when it measures and draws the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

class ReadingAttributedText {
public:
    // Components from 0 to 1.
    struct RGBA {
        double r = 0, g = 0, b = 0, a = 1;
        bool operator==(const RGBA&) const = default;
    };

    struct Font {
        enum class Design { standard, serif, monospaced, rounded };
        std::string family;  // empty: the system font of the design
        double pointSize = 0;
        double weight = 400;  // CSS-style weight, 100 to 900
        Design design = Design::standard;
        bool operator==(const Font&) const = default;
    };

    enum class ColorRole { label, secondaryLabel, link };
    using Foreground = std::variant<ColorRole, RGBA>;

    struct Underline {
        enum class Style { single, thick, doubleLine };
        Style style = Style::single;
        std::optional<RGBA> color;  // none: the foreground colour
        bool operator==(const Underline&) const = default;
    };

    // An object drawn in place of its characters (an inline formula picture). The payload is opaque to the model;
    // two objects are the same when they share the payload and the bounds.
    struct InlineObject {
        std::shared_ptr<const void> payload;
        Rect bounds;
        bool operator==(const InlineObject& other) const {
            return payload == other.payload && bounds == other.bounds;
        }
    };

    // The attributes of one character; none where an attribute is not set.
    struct Attributes {
        std::optional<Font> font;
        std::optional<Foreground> foreground;
        std::optional<RGBA> background;
        std::optional<Underline> underline;
        std::optional<double> baselineOffset;  // points, positive raises
        std::optional<std::string> link;       // the URL
        std::optional<InlineObject> inlineObject;
        bool operator==(const Attributes&) const = default;
    };

    // A maximal range over which one attribute is set to one value.
    template <class T>
    struct Run {
        TextRange range;
        T value;
        bool operator==(const Run&) const = default;
    };

    ReadingAttributedText() = default;
    explicit ReadingAttributedText(std::u16string text);

    const std::u16string& text() const { return text_; }
    std::size_t length() const { return text_.size(); }

    // Setters take a range that is clamped to the text; an empty clamped range changes nothing. Setting none
    // removes the attribute over the range.
    void setFont(TextRange range, std::optional<Font> value);
    void setForeground(TextRange range, std::optional<Foreground> value);
    void setBackground(TextRange range, std::optional<RGBA> value);
    void setUnderline(TextRange range, std::optional<Underline> value);
    void setBaselineOffset(TextRange range, std::optional<double> value);
    void setLink(TextRange range, std::optional<std::string> value);
    void setInlineObject(TextRange range, std::optional<InlineObject> value);
    // Every attribute of the range set from `attributes` (unset ones removed).
    void setAttributes(TextRange range, const Attributes& attributes);

    // The attributes of the character at a UTF-16 index; all none past the end.
    Attributes attributes(std::size_t index) const;

    // The runs of one attribute in text order; adjacent characters with equal values form one run.
    std::vector<Run<Font>> fontRuns() const;
    std::vector<Run<Foreground>> foregroundRuns() const;
    std::vector<Run<RGBA>> backgroundRuns() const;
    std::vector<Run<Underline>> underlineRuns() const;
    std::vector<Run<double>> baselineOffsetRuns() const;
    std::vector<Run<std::string>> linkRuns() const;
    std::vector<Run<InlineObject>> inlineObjectRuns() const;

    // Replaces the characters of `range` (clamped) by `replacement`, which must have the same length, and gives
    // them `attributes`; the other characters keep their text and attributes. False, changing nothing, when the
    // lengths differ.
    bool replace(TextRange range, std::u16string_view replacement, const Attributes& attributes);

    bool operator==(const ReadingAttributedText&) const = default;

private:
    // One attribute per UTF-16 unit; empty until the attribute is first set anywhere.
    template <class T>
    using Layer = std::vector<std::optional<T>>;

    std::u16string text_;
    Layer<Font> fonts_;
    Layer<Foreground> foregrounds_;
    Layer<RGBA> backgrounds_;
    Layer<Underline> underlines_;
    Layer<double> baselineOffsets_;
    Layer<std::string> links_;
    Layer<InlineObject> inlineObjects_;

    TextRange clamped(TextRange range) const;
    template <class T>
    void set(Layer<T>& layer, TextRange range, const std::optional<T>& value);
    template <class T>
    static std::optional<T> at(const Layer<T>& layer, std::size_t index);
    template <class T>
    static std::vector<Run<T>> runs(const Layer<T>& layer);
};

}  // namespace quillar

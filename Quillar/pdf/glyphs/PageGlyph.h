#pragma once
// One glyph a page's content stream paints, in page space: the page's default user space in points, y upwards,
// with the page rotation not applied.
#include "Platform/geometry/Rect.h"

#include <cstdint>
#include <initializer_list>

namespace quillar {

struct PageGlyph {
    // How a glyph was drawn, as bits of one byte.
    struct Traits {
        std::uint8_t rawValue = 0;

        static constexpr std::uint8_t invisible = 1;         // text render mode 3 or 7
        static constexpr std::uint8_t inForm = 2;            // shown inside a form XObject
        static constexpr std::uint8_t clippedOut = 4;        // centre of its advance outside the clip (grown by 0.5)
        static constexpr std::uint8_t blankCode = 8;         // one of its font's blank codes
        static constexpr std::uint8_t guessedWidth = 16;     // its font has no /Widths
        static constexpr std::uint8_t blankActualText = 32;  // inside marked content whose /ActualText shows nothing
        static constexpr std::uint8_t clipMode = 64;         // text render mode 7

        constexpr Traits() = default;
        constexpr explicit Traits(std::uint8_t raw) : rawValue(raw) {}
        constexpr Traits(std::initializer_list<std::uint8_t> members) {
            for (auto member : members) rawValue |= member;
        }

        constexpr bool contains(std::uint8_t members) const { return (rawValue & members) == members; }
        constexpr bool intersects(std::uint8_t members) const { return (rawValue & members) != 0; }
        constexpr bool isEmpty() const { return rawValue == 0; }
        constexpr void insert(std::uint8_t members) { rawValue |= members; }
        constexpr void remove(std::uint8_t members) { rawValue &= static_cast<std::uint8_t>(~members); }
        constexpr Traits unionWith(Traits other) const { return Traits(rawValue | other.rawValue); }
        constexpr Traits intersection(Traits other) const { return Traits(rawValue & other.rawValue); }
        constexpr Traits symmetricDifference(Traits other) const { return Traits(rawValue ^ other.rawValue); }
        constexpr Traits subtracting(Traits other) const { return Traits(rawValue & ~other.rawValue); }
        constexpr bool isSubset(Traits other) const { return (rawValue & ~other.rawValue) == 0; }
        constexpr bool isSuperset(Traits other) const { return other.isSubset(*this); }
        constexpr bool isDisjoint(Traits other) const { return (rawValue & other.rawValue) == 0; }
        bool operator==(const Traits&) const = default;
    };

    struct Vector {
        double dx = 0;
        double dy = 0;
        bool operator==(const Vector&) const = default;
    };

    Point origin;        // start on the baseline, rise included
    Vector baseline;     // unit vector of the writing direction
    double advance = 0;  // the glyph's own advance along the baseline, without character or word spacing
    double size = 0;     // font size in page space
    int font = 0;        // index into the inventory's font lists
    int code = 0;        // one byte for simple fonts, two bytes big-endian for composite fonts
    Traits traits;

    bool operator==(const PageGlyph&) const = default;
};

}  // namespace quillar

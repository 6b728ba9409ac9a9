#pragma once
// The crop of a display equation on a grid of printed ink: which runs of inked rows belong to the equation and which
// to the text around it, how far the equation reaches sideways, and how much clear margin it has. Pure computation.
#include "Platform/geometry/Rect.h"
#include "Quillar/structure/figures/PageInkMap.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillar::EquationInkRegion {

struct TextLine {
    Rect rect;
    double fontSize = 0;
    // Finite, with width, height and font size above 0.
    bool isValid() const;
};

// The cells of one text line.
struct Box {
    std::int64_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    std::int64_t tightness = 1;  // 1000 × font size / line height: high for a box that hugs its glyphs
    bool ordinary = false;       // line height at most 1.6 × font size
    bool stretched = false;      // line height above 3 × font size
    bool operator==(const Box&) const = default;
};

struct Band {
    enum class Owner { equation, other, nobody };
    double minY = 0;
    double maxY = 0;
    std::int64_t homeInk = 0;
    std::int64_t ownVotes = 0;
    std::int64_t otherVotes = 0;
    Owner owner = Owner::nobody;
    bool operator==(const Band&) const = default;
};

std::string_view rawValue(Band::Owner owner);

struct Result {
    std::optional<Rect> region;     // the crop of the equation
    std::optional<Rect> inkBounds;  // the tight ink of the equation
    std::vector<Band> bands;        // top to bottom
    bool operator==(const Result&) const = default;
};

struct SearchArea {
    Rect lineUnion;
    double fontSize = 0;  // the largest, at least 4
    Rect search;          // the union grown by 1.5 × font size sideways and 1 × font size up and down
};

// None when no line is valid.
std::optional<SearchArea> searchArea(const std::vector<TextLine>& lines);
// A non-finite margin counts as 0.
Result compute(const std::vector<TextLine>& own, const std::vector<TextLine>& other, const PageInkMap& map, double margin);

}  // namespace quillar::EquationInkRegion

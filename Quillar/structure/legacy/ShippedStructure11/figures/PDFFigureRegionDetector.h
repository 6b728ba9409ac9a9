#pragma once
// The figure detector of structure version 11: the bounding box of every painted path, image and form of a page,
// reduced to clusters large enough to be a figure and thin horizontal rules, then matched to the captions of a
// version-11 AST (figures take the nearest cluster above, tables the nearest below, algorithms a frame of rules).
// Frozen with that version: it shares only the geometry helpers with the current detector, which clips, defers deep
// forms, resolves inherited resources and merges rules where this one did not. Geometry is the page's default user
// space, y growing upwards. Every call keeps its state to itself, so calls from several threads are safe.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/CaptionLabel.h"

namespace quillar::platform {
class PDFContentPage;
}

namespace quillar::ShippedStructure11::PDFFigureRegionDetector {

struct PageGraphics {
    std::vector<Rect> clusters;
    std::vector<Rect> rules;  // by the y of their middle, highest first
    bool operator==(const PageGraphics&) const = default;
};

// A text box with the UTF-16 length of its text.
struct TextLine {
    Rect rect;
    std::int64_t length = 0;
    bool operator==(const TextLine&) const = default;
};

struct TextBlock {
    std::vector<TextLine> lines;
    bool operator==(const TextBlock&) const = default;
};

struct Caption {
    std::string id;         // the caption block's id
    std::int64_t page = 0;  // counted from 1
    Rect bbox;
    CaptionLabel label = CaptionLabel::figure;
    bool operator==(const Caption&) const = default;
};

// What a hostile page may cost: reaching a limit ends that page's scan with the boxes found so far.
inline constexpr int formNestingLimit = 6;
inline constexpr std::size_t recordedRectLimit = 100'000;

// The graphics of the requested pages (counted from 1) that have clusters or rules; empty for bytes that are no PDF.
std::map<std::int64_t, PageGraphics> pageGraphics(const std::string& bytes, const std::set<std::int64_t>& pages);
// The bounding box of every painted path, image and form of the page, in paint order.
std::vector<Rect> scanPage(const platform::PDFContentPage& page);
// Clusters at least 40 × 40 and rules (at most 2.5 high, at least 60 wide). Without a page area the union of the
// rects stands for the page.
PageGraphics clustersAndRules(const std::vector<Rect>& rects, std::optional<double> pageArea);

// ---- caption regions

// Which page areas the captions own, and per page the clusters no caption claimed (only pages with some).
struct Regions {
    std::unordered_map<std::string, Rect> captioned;  // by caption id
    std::map<std::int64_t, std::vector<Rect>> uncaptioned;
};

using ClaimableClusters = std::map<std::int64_t, std::vector<Rect>>;

Regions regions(const std::map<std::int64_t, PageGraphics>& graphics, const std::vector<Caption>& captions);
// The nearest cluster on the caption's side (within 160 points), taken out of the page's list with every cluster
// equal to it; the page leaves the map when its list empties.
std::optional<Rect> claimNearestCluster(ClaimableClusters& claimable, std::int64_t page, bool lookBelow,
                                        const Rect& captionBox);
// The region framed by the rules of the caption's page, below the caption first, then above.
std::optional<Rect> ruleRegion(const Caption& caption, const std::map<std::int64_t, PageGraphics>& graphics,
                               const std::vector<Caption>& captions);
std::optional<Rect> ruleRegionOnSide(const std::vector<Rect>& rules, const std::vector<Rect>& otherCaptions,
                                     bool lookBelow, const Rect& captionBox);

}  // namespace quillar::ShippedStructure11::PDFFigureRegionDetector

#pragma once
// Finds where figures and tables sit on the pages of a PDF without rendering: the paint of each page is read from its
// content stream (and the forms it draws), gathered into clusters and horizontal rules, and matched to the captions
// the structure build found. Every operation keeps its state inside the call, so calls from several threads at once
// are safe. Geometry is the page's default user space: points, y growing upward.
#include "Platform/geometry/Affine.h"
#include "Platform/geometry/Rect.h"
#include "Quillar/structure/model/CaptionLabel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillar::platform {
class PDFContentDocument;
class PDFContentPage;
class PDFContentOperandStack;
}  // namespace quillar::platform

namespace quillar::PDFFigureRegionDetector {

// ---- page paint

// The paint of one page: the bounding box of each painting operation in the order painted, and whether the clip in
// force hid it completely.
struct PaintOps {
    std::vector<Rect> rects;
    std::vector<bool> hidden;
    bool operator==(const PaintOps&) const = default;
};

// Guards against hostile content: forms nest this deep before they are deferred to a queue drained after the page,
// which holds at most deferredFormLimit forms. Reaching formDrawLimit form draws, operatorLimit operators or
// paintLimit painted rectangles ends the page with the paint so far (clustering is quadratic in the paint).
constexpr int formNestingLimit = 6;
constexpr std::size_t deferredFormLimit = 4096;
constexpr std::size_t formDrawLimit = 20000;
constexpr std::size_t operatorLimit = 10'000'000;
constexpr std::size_t paintLimit = 100'000;

PaintOps scanPageContent(const platform::PDFContentPage& page);

// "cm": pops f, e, d, c, b, a (a missing or non-number operand reads 0) and puts that matrix before ctm.
void concatenateMatrix(Affine& ctm, platform::PDFContentOperandStack& operands);
// Bounding box of points; null for none. A non-finite coordinate makes the box NaN, so that callers drop it.
Rect boundingRect(const std::vector<Point>& points);

// ---- page graphics

struct PageGraphics {
    std::vector<Rect> clusters;    // candidate figure regions, at least 40 × 40, clipped to the media box
    std::vector<Rect> rules;       // merged horizontal rules at least 60 wide, top to bottom, then left to right
    std::vector<Rect> beyondPage;  // clusters whose paint lies mostly off the page or under a hiding clip
    bool operator==(const PageGraphics&) const = default;
};

// Where a rule sits, rounded to whole points, to recognise the same rule on different pages.
struct RulePlace {
    std::int64_t minX = 0;
    std::int64_t maxX = 0;
    std::int64_t midY = 0;
    bool operator==(const RulePlace&) const = default;
};
// None when a rounded value does not fit a 64-bit integer (or is not finite).
std::optional<RulePlace> rulePlace(const Rect& rule);

// A painted rectangle with the version of it that frame shrinking made.
struct PaintPair {
    Rect painted;
    Rect shrunk;
};

std::vector<Rect> horizontalRules(const std::vector<Rect>& rects);
// Rules repeated near the top or bottom edge of many pages. A null media box counts as absent.
std::vector<Rect> furnitureRules(const std::vector<std::vector<Rect>>& rulesByPage, const std::vector<Rect>& mediaBoxes);
PageGraphics buildPageGraphics(const std::vector<Rect>& rects, const std::vector<bool>& hidden,
                               std::optional<double> referenceArea, std::optional<Rect> mediaBox);
std::vector<Rect> shrinkFrames(const std::vector<Rect>& rects, double referenceArea);
// Each rectangle paired with its shrunk frame (the reference area as in shrinkFrames).
std::vector<PaintPair> pairRects(const std::vector<Rect>& rects, double referenceArea);
std::vector<Rect> clusterPaint(const std::vector<PaintPair>& pairs);

constexpr std::size_t structureBuildRectangleBudget = 1'000'000;
// Graphics of the requested 1-based pages that have clusters or rules. Pages scanned early keep their paint while
// the budget of rectangles lasts; later ones are scanned again in the second pass. The pages are read from
// `content` when the caller has the document open already, else from the bytes.
std::map<std::int64_t, PageGraphics> pageGraphics(const std::string& bytes, const std::set<std::int64_t>& pages,
                                                  std::size_t budget,
                                                  const platform::PDFContentDocument* content = nullptr);

// ---- caption lines and figure text

struct TextLine {
    Rect rect;
    std::int64_t length = 0;
    bool operator==(const TextLine&) const = default;
};

struct TextBlock {
    std::vector<TextLine> lines;
    bool operator==(const TextBlock&) const = default;
};

// How many leading lines of a caption block form the caption, when a rule crosses the block below its first line.
std::int64_t captionLineCount(const std::vector<Rect>& lines, const std::vector<Rect>& rules);
bool isFigureText(const TextBlock& block, std::optional<double> bodyTextSize);
// The region grown by nearby small or short text (axis labels, legends) clear of the obstacles.
Rect absorbFigureText(std::optional<Rect> captionBox, const std::vector<TextBlock>& blocks,
                      const std::vector<Rect>& obstacles, std::optional<double> bodyTextSize, Rect region);

// ---- caption regions

struct Caption {
    std::string id;
    std::int64_t page = 0;
    Rect bbox;
    CaptionLabel label = CaptionLabel::figure;
};

struct Candidate {
    Rect region;
    double gap = 0;
    bool below = false;
    std::optional<Rect> cluster;
    Rect caption;
    CaptionLabel label = CaptionLabel::figure;
    bool operator==(const Candidate&) const = default;
};

struct CaptionRegions {
    std::unordered_map<std::string, Rect> regions;          // by caption id
    std::map<std::int64_t, std::vector<Rect>> uncaptioned;  // only pages with at least one
};

// Intersection with positive area larger than half of the smaller of two positive areas.
bool mostlyOverlap(const Rect& a, const Rect& b);
Rect reachCaption(const Rect& rect, const Rect& caption);
std::optional<std::pair<Rect, double>> ruledRegion(const std::vector<Rect>& rules, const std::vector<Rect>& otherCaptions,
                                                   bool below, const std::vector<Rect>& clusters, const Rect& caption,
                                                   double sideTolerance);
std::vector<Candidate> candidatesForCaption(const Caption& caption, const std::vector<Rect>& clusters,
                                            const std::vector<Rect>& rules, const std::vector<Rect>& otherCaptions);
// true: below, false: above; none on equal counts.
std::optional<bool> directionVote(const std::vector<std::vector<Candidate>>& lists);
std::vector<std::optional<Candidate>> assignCandidates(const std::vector<std::vector<Candidate>>& lists,
                                                       std::optional<bool> tableVote, std::optional<bool> schemeVote);
std::optional<Rect> carve(const Rect& region, const Rect& obstacle, bool below, std::optional<Rect> caption,
                          double minimumFraction);
CaptionRegions captionRegions(const std::map<std::int64_t, PageGraphics>& graphics, const std::vector<Caption>& captions);

}  // namespace quillar::PDFFigureRegionDetector

template <>
struct std::hash<quillar::PDFFigureRegionDetector::RulePlace> {
    std::size_t operator()(const quillar::PDFFigureRegionDetector::RulePlace& p) const noexcept {
        std::size_t h = std::hash<std::int64_t>{}(p.minX);
        h = h * 1000003u ^ std::hash<std::int64_t>{}(p.maxX);
        return h * 1000003u ^ std::hash<std::int64_t>{}(p.midY);
    }
};

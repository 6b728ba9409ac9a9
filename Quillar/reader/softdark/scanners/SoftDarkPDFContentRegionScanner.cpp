#include "Quillar/reader/softdark/scanners/SoftDarkPDFContentRegionScanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quillar {

using platform::PDFContentObject;
using platform::PDFContentOperand;
using platform::PDFContentOperandStack;
using platform::PDFContentStream;
using Region = SoftDarkPDFContentRegionScanner::Region;
using RegionKind = SoftDarkPDFContentRegionScanner::RegionKind;
using ScanResult = SoftDarkPDFContentRegionScanner::ScanResult;
using Shape = SoftDarkPDFContentRegionScanner::Shape;
using PageBudget = SoftDarkPDFContentRegionScanner::PageBudget;

namespace {

enum class Op {
    unknown, cm, q, Q, re, m, l, curve, W, n, fill, stroke, fillStroke, fillColour, strokeColour, sh, text, EI, Do
};

Op operatorOf(std::string_view name) {
    static const std::unordered_map<std::string_view, Op> table = {
        {"cm", Op::cm},          {"q", Op::q},           {"Q", Op::Q},           {"re", Op::re},
        {"m", Op::m},            {"l", Op::l},           {"c", Op::curve},       {"v", Op::curve},
        {"y", Op::curve},        {"W", Op::W},           {"W*", Op::W},          {"n", Op::n},
        {"f", Op::fill},         {"F", Op::fill},        {"f*", Op::fill},       {"S", Op::stroke},
        {"s", Op::stroke},       {"B", Op::fillStroke},  {"B*", Op::fillStroke}, {"b", Op::fillStroke},
        {"b*", Op::fillStroke},  {"g", Op::fillColour},  {"rg", Op::fillColour}, {"k", Op::fillColour},
        {"sc", Op::fillColour},  {"scn", Op::fillColour}, {"G", Op::strokeColour}, {"RG", Op::strokeColour},
        {"K", Op::strokeColour}, {"SC", Op::strokeColour}, {"SCN", Op::strokeColour}, {"sh", Op::sh},
        {"Tj", Op::text},        {"TJ", Op::text},       {"'", Op::text},        {"\"", Op::text},
        {"EI", Op::EI},          {"Do", Op::Do},
    };
    auto found = table.find(name);
    return found == table.end() ? Op::unknown : found->second;
}

bool isFinite(const Rect& r) {
    return !r.isNull() && std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

bool isUsable(const Rect& r) { return !r.isNull() && !r.isEmpty(); }

Rect intersect(const Rect& r, const std::optional<Rect>& clip) { return clip ? r.intersection(*clip) : r; }

// n numbers in operand order, or none when a pop fails.
template <std::size_t N>
std::optional<std::array<double, N>> popNumbers(PDFContentOperandStack& operands) {
    std::array<double, N> values{};
    for (std::size_t i = N; i-- > 0;) {
        auto value = operands.popNumber();
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    return values;
}

// Exactly `count` numbers of an array entry, or none.
std::optional<std::vector<double>> exactNumbers(const PDFContentObject& dictionary, std::string_view key,
                                                std::size_t count) {
    auto array = dictionary.array(key);
    if (!array || array->count() != count) return std::nullopt;
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i) {
        auto number = array->at(i).numberValue();
        if (!number) return std::nullopt;
        values.push_back(*number);
    }
    return values;
}

bool isChromatic(PDFContentOperandStack& operands) {
    std::vector<double> numbers;  // in pop order
    bool sawName = false;
    while (numbers.size() < 32) {
        auto operand = operands.popObject();
        if (!operand) break;
        if (operand->isNumber()) numbers.push_back(operand->number);
        else if (operand->kind == PDFContentOperand::Kind::name) sawName = true;
    }
    // A pattern without components: its colours are unknown, so it is kept.
    if (sawName && numbers.empty()) return true;
    auto spread = [](std::initializer_list<double> values) {
        auto [low, high] = std::minmax_element(values.begin(), values.end());
        return *high - *low;
    };
    constexpr double limit = SoftDarkPDFContentRegionScanner::chromaticSpread;
    if (numbers.size() == 3) return spread({numbers[0], numbers[1], numbers[2]}) > limit;
    // CMYK in pop order is K, Y, M, C: black does not make a colour.
    if (numbers.size() == 4) return spread({numbers[3], numbers[2], numbers[1]}) > limit;
    return false;
}

bool resourcesHoldImage(const PDFContentObject& resources) {
    auto xobjects = resources.dictionary("XObject");
    if (!xobjects) return false;
    for (const std::string& key : xobjects->keys()) {
        PDFContentObject object = xobjects->value(key);
        if (object.isStream() && object.streamDictionary().name("Subtype") == "Image") return true;
    }
    return false;
}

double coverage(const std::vector<Rect>& rects, const Rect& box) {
    if (rects.empty() || !(box.width() * box.height() > 0)) return 0;
    Rect bounds = Rect::null();
    for (const Rect& r : rects) bounds = bounds.united(r);
    Rect covered = bounds.intersection(box);
    if (covered.isNull()) return 0;
    return covered.width() * covered.height() / (box.width() * box.height());
}

struct GState {
    Affine ctm;
    std::optional<Rect> clip;
    bool fillIsChromatic = false;
    bool strokeIsChromatic = false;
};

// The state of one content stream while it is read.
class StreamScan final : public platform::PDFContentOperatorHandler {
public:
    StreamScan(const PDFContentStream& stream, const Affine& ctm, const std::optional<Rect>& clip, int depth,
               PageBudget& budget)
        : stream_(stream), depth_(depth), budget_(budget) {
        gs_.ctm = ctm;
        gs_.clip = clip;
    }

    ScanResult finish() {
        ScanResult result;
        result.regions = std::move(regions_);
        result.sawText = sawText_;
        result.vectorRects = std::move(childVectorRegions_);
        for (const Rect& cluster : SoftDarkPDFContentRegionScanner::clusters(shapes_)) result.vectorRects.push_back(cluster);
        result.chromaticShapeCount = chromaticShapeCount_;
        result.curveShapeCount = curveShapeCount_;
        return result;
    }

    bool handleOperator(std::string_view name, PDFContentOperandStack& operands) override {
        if (budget_.exhausted) return false;
        if (++budget_.operatorsRead > SoftDarkPDFContentRegionScanner::operatorLimit) {
            budget_.exhausted = true;
            return false;
        }
        switch (operatorOf(name)) {
        case Op::unknown: break;
        case Op::cm:
            if (auto m = popNumbers<6>(operands)) gs_.ctm = Affine{(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]}.concatenating(gs_.ctm);
            break;
        case Op::q:
            if (stack_.size() >= SoftDarkPDFContentRegionScanner::stackLimit) ++savesBeyondLimit_;
            else stack_.push_back(gs_);
            break;
        case Op::Q:
            if (savesBeyondLimit_ > 0) {
                --savesBeyondLimit_;
            } else if (!stack_.empty()) {
                gs_ = stack_.back();
                stack_.pop_back();
            }
            break;
        case Op::re:
            if (auto v = popNumbers<4>(operands)) {
                Rect mapped = gs_.ctm.apply(Rect((*v)[0], (*v)[1], (*v)[2], (*v)[3]).standardized());
                pendingPath_ = pendingPath_ ? pendingPath_->united(mapped) : mapped;
                pathBBox_ = pathBBox_ ? pathBBox_->united(mapped) : mapped;
            }
            break;
        case Op::m:
        case Op::l:
            if (auto v = popNumbers<2>(operands)) addPoint((*v)[0], (*v)[1]);
            break;
        case Op::curve: {
            double values[6];
            std::size_t count = 0;
            while (count < 6) {
                auto value = operands.popNumber();
                if (!value) break;
                values[count++] = *value;
            }
            if (count < 4 || count % 2 != 0) break;
            std::reverse(values, values + count);
            pathHasCurve_ = true;
            for (std::size_t i = 0; i < count; i += 2) addPoint(values[i], values[i + 1]);
            break;
        }
        case Op::W: clipPending_ = true; break;
        case Op::n: endPath(); break;
        case Op::fill: paint(gs_.fillIsChromatic); endPath(); break;
        case Op::stroke: paint(gs_.strokeIsChromatic); endPath(); break;
        case Op::fillStroke: paint(gs_.fillIsChromatic || gs_.strokeIsChromatic); endPath(); break;
        case Op::fillColour: gs_.fillIsChromatic = isChromatic(operands); break;
        case Op::strokeColour: gs_.strokeIsChromatic = isChromatic(operands); break;
        case Op::sh:
            if (gs_.clip && isUsable(*gs_.clip)) addRegion(*gs_.clip, RegionKind::graphic);
            break;
        case Op::text: sawText_ = true; break;
        // The stream hands an inline image over whole, as the operand of its "EI".
        case Op::EI: addImageRegion(); break;
        case Op::Do:
            if (auto xobject = operands.popName()) drawXObject(*xobject);
            break;
        }
        return !budget_.exhausted;
    }

private:
    void addPoint(double x, double y) {
        Point p = gs_.ctm.apply(Point{x, y});
        Rect point(p.x, p.y, 0, 0);
        pathBBox_ = pathBBox_ ? pathBBox_->united(point) : point;
    }

    void addRegion(const Rect& rect, RegionKind kind) {
        // Geometry from outside can overflow; such a rectangle would become pixel indices later.
        if (isFinite(rect)) regions_.push_back(Region{rect, kind});
    }

    void addImageRegion() {
        Rect r = intersect(gs_.ctm.apply(Rect(0, 0, 1, 1)), gs_.clip);
        if (!r.isNull() && r.width() > 0.5 && r.height() > 0.5) addRegion(r, RegionKind::image);
    }

    void paint(bool chromatic) {
        if (!pathBBox_) return;
        Rect r = intersect(*pathBBox_, gs_.clip);
        if (!isUsable(r) || !isFinite(r)) return;
        bool evidence;
        if (pathHasCurve_) {
            bool large = std::max(r.width(), r.height()) >= 12;
            if (chromatic) ++chromaticShapeCount_;
            if (large) ++curveShapeCount_;
            evidence = chromatic || large;
        } else {
            evidence = chromatic;
            if (chromatic) ++chromaticShapeCount_;
        }
        if (++budget_.shapes > SoftDarkPDFContentRegionScanner::shapeLimit) {
            budget_.exhausted = true;
            return;
        }
        shapes_.push_back(Shape{r, evidence});
    }

    void endPath() {
        if (clipPending_ && pendingPath_) gs_.clip = intersect(*pendingPath_, gs_.clip);
        pendingPath_.reset();
        pathBBox_.reset();
        clipPending_ = false;
        pathHasCurve_ = false;
    }

    void drawXObject(const std::string& name) {
        auto object = stream_.resource("XObject", name);
        if (!object || !object->isStream()) return;
        PDFContentObject dictionary = object->streamDictionary();
        auto subtype = dictionary.name("Subtype");
        if (!subtype) return;
        if (*subtype == "Image") addImageRegion();
        else if (*subtype == "Form" && depth_ < SoftDarkPDFContentRegionScanner::maximumDepth) drawForm(*object, dictionary);
    }

    void drawForm(const PDFContentObject& form, const PDFContentObject& dictionary) {
        // A form that draws itself, directly or through others, is not entered again while it is open.
        for (const auto& open : budget_.openForms)
            if (open.isSameObjectAs(form)) return;
        if (++budget_.formsDrawn > SoftDarkPDFContentRegionScanner::formDrawLimit) {
            budget_.exhausted = true;
            return;
        }
        PDFContentObject resources = dictionary.dictionary("Resources").value_or(dictionary);
        Affine formCtm = gs_.ctm;
        if (auto m = exactNumbers(dictionary, "Matrix", 6))
            formCtm = Affine{(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]}.concatenating(gs_.ctm);
        std::optional<Rect> formBox;
        std::optional<Rect> childClip = gs_.clip;
        if (auto b = exactNumbers(dictionary, "BBox", 4)) {
            Rect box = Rect((*b)[0], (*b)[1], (*b)[2] - (*b)[0], (*b)[3] - (*b)[1]).standardized();
            formBox = formCtm.apply(box);
            childClip = intersect(*formBox, gs_.clip);
        }

        PDFContentStream stream = PDFContentStream::ofForm(form, resources, &stream_);
        budget_.openForms.push_back(form);
        ScanResult child =
            SoftDarkPDFContentRegionScanner::scanContentStream(stream, formCtm, childClip, depth_ + 1, budget_);
        budget_.openForms.pop_back();
        if (budget_.exhausted) return;

        const bool hasBox = formBox && isUsable(*formBox);
        const bool childHasImage = std::any_of(child.regions.begin(), child.regions.end(),
                                               [](const Region& r) { return r.kind == RegionKind::image; });
        auto append = [this](const std::vector<Region>& regions) {
            regions_.insert(regions_.end(), regions.begin(), regions.end());
        };
        if (child.sawText) {
            // A text block: its own pictures and charts are kept, not the whole box.
            sawText_ = true;
            append(child.regions);
            if (!childHasImage && hasBox && resourcesHoldImage(resources)) addRegion(*formBox, RegionKind::image);
            if (hasBox && coverage(child.vectorRects, *formBox) >= 0.35) addRegion(*formBox, RegionKind::graphic);
        } else if (hasBox && (childHasImage || child.chromaticShapeCount >= 1 ||
                              (child.curveShapeCount >= 6 && formBox->height() >= 48))) {
            // A figure without text: kept whole.
            addRegion(*formBox, RegionKind::graphic);
            append(child.regions);
            return;
        } else {
            append(child.regions);
        }
        childVectorRegions_.insert(childVectorRegions_.end(), child.vectorRects.begin(), child.vectorRects.end());
        chromaticShapeCount_ += child.chromaticShapeCount;
        curveShapeCount_ += child.curveShapeCount;
    }

    const PDFContentStream& stream_;
    const int depth_;
    PageBudget& budget_;

    GState gs_;
    std::vector<GState> stack_;
    std::size_t savesBeyondLimit_ = 0;
    std::vector<Region> regions_;
    bool sawText_ = false;
    std::optional<Rect> pendingPath_;
    bool clipPending_ = false;
    std::optional<Rect> pathBBox_;
    bool pathHasCurve_ = false;
    std::vector<Shape> shapes_;
    int chromaticShapeCount_ = 0;
    int curveShapeCount_ = 0;
    std::vector<Rect> childVectorRegions_;
};

struct Cluster {
    Rect rect;
    int count = 0;
};

}  // namespace

std::vector<Rect> SoftDarkPDFContentRegionScanner::clusters(const std::vector<Shape>& shapes) {
    constexpr double e = clusterGap;
    auto isThin = [](const Rect& r) {
        double m = std::min(r.width(), r.height());
        return m < 1.5 || (m < 4 && std::max(r.width(), r.height()) / m > 12);
    };

    // Seed: each evidence shape joins the first cluster within the gap, else opens one.
    std::vector<Cluster> clusters;
    for (const Shape& shape : shapes) {
        if (!shape.isEvidence || isThin(shape.rect)) continue;
        Rect grown = shape.rect.insetBy(-e, -e);
        auto joined = std::find_if(clusters.begin(), clusters.end(),
                                   [&](const Cluster& c) { return c.rect.intersects(grown); });
        if (joined != clusters.end()) {
            joined->rect = joined->rect.united(shape.rect);
            ++joined->count;
        } else if (clusters.size() < clusterLimit) {
            clusters.push_back({shape.rect, 1});
        }
    }

    // Merge clusters within the gap of each other until none is. Merging only grows rectangles, so the clusters that
    // end up together do not depend on the order pairs are taken in; merging into the earlier one keeps the order of
    // each cluster's first shape. One sweep restarts only the inner loop, and sweeps repeat until one merges nothing.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t k = 0; k < clusters.size(); ++k) {
            Rect grownK = clusters[k].rect.insetBy(-e, -e);
            for (std::size_t l = k + 1; l < clusters.size();) {
                if (!clusters[l].rect.intersects(grownK)) {
                    ++l;
                    continue;
                }
                clusters[k].rect = clusters[k].rect.united(clusters[l].rect);
                clusters[k].count += clusters[l].count;
                clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(l));
                grownK = clusters[k].rect.insetBy(-e, -e);
                l = k + 1;
                merged = true;
            }
        }
    }

    std::erase_if(clusters, [](const Cluster& c) { return c.count < minimumClusterCount; });

    // Absorb the lines and thin strokes of a chart (axes, ticks, grid) that touch a cluster and lie close to it.
    if (!clusters.empty()) {
        for (const Shape& shape : shapes) {
            if (shape.isEvidence && !isThin(shape.rect)) continue;
            for (Cluster& cluster : clusters) {
                if (!cluster.rect.intersects(shape.rect)) continue;
                double p = std::max(0.25 * std::max(cluster.rect.width(), cluster.rect.height()), 2 * e);
                if (cluster.rect.insetBy(-p, -p).contains(shape.rect)) cluster.rect = cluster.rect.united(shape.rect);
            }
        }
    }

    std::vector<Rect> result;
    for (const Cluster& cluster : clusters)
        if (cluster.rect.width() >= minimumClusterSide && cluster.rect.height() >= minimumClusterSide)
            result.push_back(cluster.rect);
    return result;
}

ScanResult SoftDarkPDFContentRegionScanner::scanContentStream(const PDFContentStream& stream, const Affine& ctm,
                                                              const std::optional<Rect>& clip, int depth,
                                                              PageBudget& budget) {
    if (depth > maximumDepth || budget.exhausted) return {};
    StreamScan scan(stream, ctm, clip, depth, budget);
    stream.scan(scan);
    if (budget.exhausted) return {};
    return scan.finish();
}

ScanResult SoftDarkPDFContentRegionScanner::scanContentStream(const PDFContentStream& stream, const Affine& ctm,
                                                              const std::optional<Rect>& clip, int depth) {
    PageBudget budget;
    return scanContentStream(stream, ctm, clip, depth, budget);
}

std::vector<Region> SoftDarkPDFContentRegionScanner::regions(const platform::PDFContentPage& page) {
    PDFContentStream stream = PDFContentStream::ofPage(page);
    PageBudget budget;
    ScanResult result = scanContentStream(stream, Affine::identity(), std::nullopt, 0, budget);
    if (budget.exhausted) return {};
    std::vector<Region> regions = std::move(result.regions);
    for (const Rect& rect : result.vectorRects)
        if (isFinite(rect)) regions.push_back(Region{rect, RegionKind::graphic});
    return regions;
}

}  // namespace quillar

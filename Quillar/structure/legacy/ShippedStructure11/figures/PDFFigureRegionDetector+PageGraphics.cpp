// Reads where version 11 saw paint on a page: the running box of each painted path, the unit square of each image and
// the box of each form under the matrix in force. Clips, text and colours leave no trace.
#include "Quillar/structure/legacy/ShippedStructure11/figures/PDFFigureRegionDetector.h"

#include "Platform/geometry/Affine.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Platform/pdfcontent/PDFContentPage.h"
#include "Platform/pdfcontent/PDFContentStream.h"
#include "Quillar/pdf/glyphs/PageGlyphScanner.h"
#include "Quillar/structure/figures/PDFFigureRegionDetector.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

namespace quillar::ShippedStructure11::PDFFigureRegionDetector {

namespace Current = quillar::PDFFigureRegionDetector;
using platform::PDFContentObject;
using platform::PDFContentOperandStack;
using platform::PDFContentStream;

namespace {

constexpr double kPageShareLimit = 0.85;
constexpr double kMinimumCluster = 40;
constexpr double kRuleHeight = 2.5;
constexpr double kRuleWidth = 60;

double popNumberOrZero(PDFContentOperandStack& operands) {
    if (auto number = operands.popNumber()) return *number;
    operands.popObject();
    return 0;
}

Point popPoint(PDFContentOperandStack& operands) {
    double y = popNumberOrZero(operands);
    double x = popNumberOrZero(operands);
    return {x, y};
}

// Exactly `count` entries, non-numbers as 0; none otherwise.
std::optional<std::vector<double>> numberArray(const PDFContentObject& dictionary, std::string_view key,
                                               std::size_t count) {
    auto array = dictionary.array(key);
    if (!array || array->count() != count) return std::nullopt;
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(array->at(i).numberValue().value_or(0));
    return values;
}

// The current path as its running bounding box: all that is read of it.
struct PathBox {
    std::vector<Point> extremes;  // at most the two corners

    void add(Point p) {
        if (extremes.empty()) {
            extremes = {p, p};
            return;
        }
        Point& low = extremes[0];
        Point& high = extremes[1];
        // NaN wins, so that a poisoned path gives a box the page drops.
        low.x = std::isnan(p.x) || p.x < low.x ? p.x : low.x;
        low.y = std::isnan(p.y) || p.y < low.y ? p.y : low.y;
        high.x = std::isnan(p.x) || p.x > high.x ? p.x : high.x;
        high.y = std::isnan(p.y) || p.y > high.y ? p.y : high.y;
    }
    bool empty() const { return extremes.empty(); }
    Rect rect() const { return Current::boundingRect(extremes); }
};

class FigureScanState final : public platform::PDFContentOperatorHandler {
public:
    std::vector<Rect> scan(const platform::PDFContentPage& page) {
        if (auto own = page.dictionary().dictionary("Resources")) resources_ = *own;
        try {
            PDFContentStream stream = PDFContentStream::ofPage(page);
            contentStream_ = &stream;
            stream.scan(*this);
        } catch (const std::exception&) {
            // A page whose content cannot be read keeps what was found before the fault.
        }
        contentStream_ = nullptr;
        return std::move(rects_);
    }

    bool handleOperator(std::string_view name, PDFContentOperandStack& operands) override {
        if (stopped_) return false;
        if (++operatorsRead_ > PageGlyphScanner::operatorLimit) return stop();
        if (name == "q") {
            // Saves past the glyph scanner's depth are only counted, so that their restores pair up.
            if (ctmStack_.size() >= PageGlyphScanner::stackLimit) {
                ++savesBeyondLimit_;
            } else {
                ctmStack_.push_back(ctm_);
            }
        } else if (name == "Q") {
            if (savesBeyondLimit_ > 0) {
                --savesBeyondLimit_;
            } else if (!ctmStack_.empty()) {
                ctm_ = ctmStack_.back();
                ctmStack_.pop_back();
            }
        } else if (name == "cm") {
            Current::concatenateMatrix(ctm_, operands);
        } else if (name == "m" || name == "l") {
            addPoint(popPoint(operands));
        } else if (name == "c") {
            Point end = popPoint(operands), second = popPoint(operands), first = popPoint(operands);
            addPoint(end);
            addPoint(second);
            addPoint(first);
        } else if (name == "v" || name == "y") {
            Point end = popPoint(operands), control = popPoint(operands);
            addPoint(end);
            addPoint(control);
        } else if (name == "re") {
            double height = popNumberOrZero(operands), width = popNumberOrZero(operands);
            Point p = popPoint(operands);
            for (Point corner : {p, Point{p.x + width, p.y}, Point{p.x, p.y + height}, Point{p.x + width, p.y + height}})
                addPoint(corner);
        } else if (isPaint(name)) {
            if (!path_.empty()) record(path_.rect());
            path_ = PathBox{};
        } else if (name == "n") {
            path_ = PathBox{};
        } else if (name == "Do") {
            drawXObject(operands);
        }
        return !stopped_;
    }

private:
    static bool isPaint(std::string_view name) {
        return name == "S" || name == "s" || name == "f" || name == "F" || name == "f*" || name == "B" ||
               name == "B*" || name == "b" || name == "b*";
    }

    bool stop() {
        stopped_ = true;
        return false;
    }

    void addPoint(Point p) { path_.add(ctm_.apply(p)); }

    void record(const Rect& rect) {
        if (rects_.size() >= recordedRectLimit) {
            stop();
            return;
        }
        rects_.push_back(rect);
    }

    void drawXObject(PDFContentOperandStack& operands) {
        auto name = operands.popName();
        // Only the resources in force: version 11 never looked up the page tree.
        if (!name || resources_.isNull()) return;
        auto xobjects = resources_.dictionary("XObject");
        if (!xobjects) return;
        auto object = xobjects->stream(*name);
        if (!object) return;
        PDFContentObject dictionary = object->streamDictionary();
        if (dictionary.isNull()) return;
        auto subtype = dictionary.name("Subtype");
        if (subtype == "Image") {
            std::vector<Point> corners;
            for (Point p : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}}) corners.push_back(ctm_.apply(p));
            record(Current::boundingRect(corners));
        } else if (subtype == "Form") {
            auto box = numberArray(dictionary, "BBox", 4);
            if (!box) return;
            Affine transform = ctm_;
            if (auto m = numberArray(dictionary, "Matrix", 6)) {
                transform = Affine{(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]}.concatenating(ctm_);
            }
            const auto& b = *box;
            std::vector<Point> corners;
            for (Point p : {Point{b[0], b[1]}, Point{b[2], b[1]}, Point{b[0], b[3]}, Point{b[2], b[3]}})
                corners.push_back(transform.apply(p));
            record(Current::boundingRect(corners));
            if (!stopped_) scanForm(*object, transform);
        }
    }

    bool isOpen(const PDFContentObject& form) const {
        return std::any_of(activeForms_.begin(), activeForms_.end(),
                           [&](const PDFContentObject& open) { return open.isSameObjectAs(form); });
    }

    void scanForm(const PDFContentObject& form, const Affine& transform) {
        if (contentStream_ == nullptr || formDepth_ >= formNestingLimit || isOpen(form)) return;
        PDFContentObject formResources = resources_;
        if (auto own = form.streamDictionary().dictionary("Resources")) formResources = *own;
        if (formResources.isNull()) return;
        if (++formsScanned_ > PageGlyphScanner::formDrawLimit) {
            stop();
            return;
        }

        Affine savedCtm = ctm_;
        std::vector<Affine> savedCtmStack = std::move(ctmStack_);
        std::size_t savedBeyondLimit = std::exchange(savesBeyondLimit_, 0);
        PathBox savedPath = std::move(path_);
        PDFContentObject savedResources = resources_;
        resources_ = formResources;
        ctm_ = transform;
        ctmStack_.clear();
        path_ = PathBox{};
        ++formDepth_;
        activeForms_.push_back(form);

        const PDFContentStream* parent = contentStream_;
        try {
            PDFContentStream stream = PDFContentStream::ofForm(form, formResources, parent);
            contentStream_ = &stream;
            stream.scan(*this);
        } catch (const std::exception&) {
            // A form whose stream cannot be read draws nothing more; the page goes on.
        }
        contentStream_ = parent;

        activeForms_.pop_back();
        --formDepth_;
        ctm_ = savedCtm;
        ctmStack_ = std::move(savedCtmStack);
        savesBeyondLimit_ = savedBeyondLimit;
        path_ = std::move(savedPath);
        resources_ = savedResources;
    }

    Affine ctm_ = Affine::identity();
    std::vector<Affine> ctmStack_;
    std::size_t savesBeyondLimit_ = 0;
    PathBox path_;
    std::vector<Rect> rects_;
    PDFContentObject resources_;
    const PDFContentStream* contentStream_ = nullptr;
    int formDepth_ = 0;
    std::vector<PDFContentObject> activeForms_;
    std::size_t operatorsRead_ = 0;
    std::size_t formsScanned_ = 0;
    bool stopped_ = false;
};

bool isFinite(const Rect& rect) { return std::isfinite(rect.size.width) && std::isfinite(rect.size.height); }

double area(const Rect& rect) { return rect.width() * rect.height(); }

}  // namespace

std::vector<Rect> scanPage(const platform::PDFContentPage& page) {
    FigureScanState state;
    return state.scan(page);
}

PageGraphics clustersAndRules(const std::vector<Rect>& rects, std::optional<double> pageArea) {
    double referenceArea = 0;
    if (pageArea) {
        referenceArea = *pageArea;
    } else {
        Rect all = Rect::null();
        for (const Rect& rect : rects) all = all.united(rect);
        if (!all.isNull()) referenceArea = area(all);
    }
    PageGraphics graphics;
    for (const Rect& cluster : Current::clusterPaint(Current::pairRects(rects, referenceArea))) {
        if (cluster.width() >= kMinimumCluster && cluster.height() >= kMinimumCluster)
            graphics.clusters.push_back(cluster);
    }
    for (const Rect& rect : rects) {
        if (rect.height() <= kRuleHeight && rect.width() >= kRuleWidth) graphics.rules.push_back(rect);
    }
    std::stable_sort(graphics.rules.begin(), graphics.rules.end(),
                     [](const Rect& a, const Rect& b) { return a.midY() > b.midY(); });
    return graphics;
}

std::map<std::int64_t, PageGraphics> pageGraphics(const std::string& bytes, const std::set<std::int64_t>& pages) {
    std::map<std::int64_t, PageGraphics> result;
    std::optional<platform::PDFContentDocument> document;
    try {
        document = platform::PDFContentDocument::fromBytes(bytes);
    } catch (const std::exception&) {
        return result;
    }
    auto pageCount = static_cast<std::int64_t>(document->pageCount());
    for (std::int64_t number : pages) {
        if (number < 1 || number > pageCount) continue;
        std::optional<platform::PDFContentPage> page;
        try {
            page = document->page(static_cast<std::size_t>(number - 1));
        } catch (const std::exception&) {
            continue;
        }
        Rect media = page->mediaBox();
        double pageArea = media.isNull() ? 0 : area(media);
        std::vector<Rect> kept;
        for (const Rect& rect : scanPage(*page)) {
            if (isFinite(rect) && area(rect) < kPageShareLimit * pageArea) kept.push_back(rect);
        }
        PageGraphics graphics = clustersAndRules(kept, pageArea);
        if (!graphics.clusters.empty() || !graphics.rules.empty()) result.emplace(number, std::move(graphics));
    }
    return result;
}

}  // namespace quillar::ShippedStructure11::PDFFigureRegionDetector
